#pragma once
// Room and game built-ins of the "Game.." group: room changes, restart and end of the game, game
// saves and loads, and sleeping. None acts at once: each sets the pending room code that the main
// loop acts on after the frame.

#include "engine/code/function_common.h"

// game_end and game_restart for the compiled game (game_end_direct is the run state's).
void game_restart_direct();

BUILTIN_ROUTINE(room_goto);
BUILTIN_ROUTINE(room_goto_previous);
BUILTIN_ROUTINE(room_goto_next);
BUILTIN_ROUTINE(room_restart);
BUILTIN_ROUTINE(room_previous);
BUILTIN_ROUTINE(room_next);
BUILTIN_ROUTINE(game_end);
BUILTIN_ROUTINE(game_restart);
BUILTIN_ROUTINE(game_save);
BUILTIN_ROUTINE(game_load);
BUILTIN_ROUTINE(game_save_buffer);
BUILTIN_ROUTINE(game_load_buffer);
BUILTIN_ROUTINE(transition_define);
BUILTIN_ROUTINE(transition_exists);
BUILTIN_ROUTINE(sleep);
