#pragma once
// The main loop: one pass per frame, paced at the room speed, running the frame step and acting
// on the pending room code afterwards. The run state and the pending room code are in
// engine/event/game_run.h; the room life (start_game, switch_room, end_game) in room_life.h.

#include <cstdint>

#include "engine/event/game_run.h"
#include "engine/room/room_life.h"

// The run state becomes 1 and the game starts in the first room of the room order.
void Run_Start();
// The audio fades count in the loop's step rate; a step of start-up.
void main_loop_hooks_install();
void main_loop_enter();
// One pass; returns the rate it aimed at.
int32_t run_main_tick();
// Microseconds to sleep at the rate when the previous pass began elapsed microseconds ago.
int64_t frame_sleep_time(int32_t rate, int64_t elapsed);
void load_queued_game();
// Gives the blocks an ended game freed back to the system before the game starts again: the next
// boot allocates its tables in another order, and without this each restart would keep a megabyte
// or two of freed holes resident.
void run_release_freed_memory();
