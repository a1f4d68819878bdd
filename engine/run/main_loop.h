#pragma once
// The least of the main loop the start-up needs: starting the run and one loop pass. The run
// state and the pending room code it acts on are in run_state.h.

#include "engine/run/run_state.h"

// The run state becomes 1 and the first room of the room order is entered. Rooms cannot be
// entered yet: a headless run ends here.
void Run_Start();
// One pass: frame pacing, then the pending room code.
void run_main_tick();
void end_game();
