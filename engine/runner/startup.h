#pragma once
// The start-up sequence between the entry point and the main loop.

struct GameDescriptor;

// Sends the base code's messages to the debug console (the first step of Startup_EarlyInit).
void Startup_RouteBaseLog();
// Module start-up before the game data is read; always true.
bool Startup_EarlyInit();
// Banner, loading, window, graphics, input, splash, first frame, VM, PrepareGame. A failed step
// ends it early with the run state left at 0.
void StartupSequence(const GameDescriptor& descriptor);
// Registers every built-in function, group by group.
void InitPVLFunctions();
// Seeds the random number generator, runs the second pass and the preparation, starts the run.
bool PrepareGame();
// Creates the game window and the graphics device from the header; false when they cannot be made.
bool Graphics_Init();
// Releases the graphics device and the window.
void Graphics_Finish();
