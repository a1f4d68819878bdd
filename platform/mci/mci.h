#pragma once
// Media control command strings. This machine has no media control devices: every command answers
// with an error and an empty answer, as a machine without a CD drive or music player does. Tests
// and tools may install a handler that answers instead.

#include <cstddef>

// Answers a command: writes the answer (terminated, at most size - 1 characters) and returns 0 on
// success or an error code.
using MciCommandHandler = int (*)(const char* command, char* answer, size_t size);

// Null restores the default (no devices). Returns the previous handler.
MciCommandHandler Mci_SetHandler(MciCommandHandler handler);

// Sends a command; answer may be null when size is 0.
int mciSendStringA(const char* command, char* answer, size_t size);
// The text of an error code (always terminated).
void mciGetErrorStringA(int error, char* text, size_t size);

constexpr int kMciErrorNoDevice = 275;
