#pragma once
// The process's raw command line, usable before the entry point runs.

// The arguments joined by single spaces (program name first); cached on first use.
const char* raw_command_line();
