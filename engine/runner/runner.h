#pragma once
// The process shell: command line, game data, window and the outer loop.

struct GameDescriptor;

// Runs the game; returns the process exit code.
int RunnerMain(int argc, char** argv, const GameDescriptor& descriptor);
