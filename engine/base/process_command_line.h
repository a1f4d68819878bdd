#pragma once
// The process's raw command line, usable before the entry point runs.

// True when one of the arguments is the text, whole.
bool raw_command_line_has(const char* argument);
// The argument after the first one that is the option, whole (spaces and all); null when the
// option is not there or is the last argument.
const char* raw_command_line_value(const char* option);
