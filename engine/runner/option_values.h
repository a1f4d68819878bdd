#pragma once
// The values of command-line options, checked as they are read: a value an option cannot take is
// said in one line on standard error, and the option takes a value it can.

#include <cstdint>
#include <string>

// The port of "-debugger" or "-debuggerping" from its text (null: the command line ended first):
// 1 to 65535, else 0, which leaves the link or its ping off.
int32_t OptionValue_Port(const char* option, const std::string* text);
// Says that the option was given more than once (the last value is the one used).
void OptionValue_GivenAgain(const char* option);
// Says that the "-game" file is not read, or why it could not be (it names no regular file): the
// game built into the program runs.
void OptionValue_CheckGameFile(const std::string& path);
