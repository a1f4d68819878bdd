#pragma once
// Reading the command line into its tokens and option settings.

#include <cstddef>

#include "engine/base/command_line.h"

// Resets the per-run settings, then reads and applies every token. "-game" sets the game file path
// (GameFilePath_Set); "-debug" counts only while no game file path is known.
void ParseCommandLine(const char* text);
// Reads one token from the position into the token buffer (longer tokens are cut to 4,095 bytes)
// and appends it to the token list (up to 100 tokens); returns the position after it.
size_t CommandLine_NextToken(size_t position, const char* text);
const char* CommandLine_CurrentToken();
