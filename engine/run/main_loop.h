#pragma once
// The run state and the pending room code, and the least of the main loop the start-up needs:
// starting the run and one loop pass.

#include <cstdint>

// 1 while the game runs.
extern uint8_t run_state;
// -1 nothing, -100 end, -200 restart, -300 load, -400 abort after an error, 0 or more a room.
extern int32_t pending_room;

// The run state becomes 1 and the first room of the room order is entered. Rooms cannot be
// entered yet: a headless run ends here.
void Run_Start();
// One pass: frame pacing, then the pending room code.
void run_main_tick();
void end_game();
