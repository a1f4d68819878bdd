#pragma once
// The start-up sequence between the entry point and the main loop.

struct GameDescriptor;

// The areas' hooks into one another, their handlers and sinks, lowest area first.
void Startup_Wiring();
// The wiring, then the areas' start-up before the game data is read, lowest first; always true.
bool Startup_EarlyInit();
// Banner, loading, window, graphics, input, splash, first frame, VM, PrepareGame. A failed step
// ends it early with the run state left at 0 and the result false.
bool StartupSequence(const GameDescriptor& descriptor);
// Seeds the random number generator, runs the second pass and the preparation, starts the run.
bool PrepareGame();
