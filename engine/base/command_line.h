#pragma once
// The command line: its tokens (read by parameter_count and parameter_string) and the option
// settings every other area reads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/command_line_options.h"

constexpr size_t kCommandLineMaxTokens = 100;
constexpr size_t kCommandLineMaxTokenLength = 4095;

CommandLineOptions& CommandLine_Options();

// Appends a token to the list (up to 100 tokens); the list is emptied before each parse.
void CommandLine_AddToken(const std::string& token);
void CommandLine_ClearTokens();
size_t CommandLine_TokenCount();
// Null past the end.
const char* CommandLine_Token(size_t index);
