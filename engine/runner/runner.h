#pragma once
// The process shell: command line, the run loop with restart, and the ordered shut-down.

#include <string>

struct GameDescriptor;

// Runs the game (again after a restart request); returns the process exit code.
int runner_main(int argc, char** argv, const GameDescriptor& descriptor);

// The whole command line as one text: every argument, quoted when it holds a separator.
std::string CommandLine_Join(int argc, char** argv);

// After a run: decides whether to run again and with which command line; true to restart.
bool RestartWithGameChange();
// The command line the next run reads.
const std::string& CommandLine_Text();
void CommandLine_SetText(const std::string& text);
void ShutdownRunner();
void Shutdown_FreeStrings();
