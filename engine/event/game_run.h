#pragma once
// The game's run: whether it runs, the room change asked for and the kind of room transition.

#include <cstdint>

#include "engine/base/hot_counters.h"

// -1 nothing pending, -100 end the game, -200 restart, -300 load the queued game state, -400 abort
// after an error, 0 or more the room to enter next.
constexpr int32_t ROOM_NONE = -1;
constexpr int32_t ROOM_GAME_END = -100;
constexpr int32_t ROOM_RESTART = -200;
constexpr int32_t ROOM_LOAD_GAME = -300;
constexpr int32_t ROOM_ABORT = -400;

// The room change asked for (a ROOM_ value or a room).
inline int32_t pending_room() {
    return g_hot.event.pending_room();
}
// Every request (ROOM_NONE once one is done included) also steps the runs' stamp, so that a run of
// instances stops before its next one.
void pending_room_set(int32_t room);

// 1 while the game runs.
uint8_t game_running();
void game_running_set(uint8_t running);

// The built-in variable transition_kind; every room request resets it.
int32_t transition_kind();
void transition_kind_set(int32_t kind);

// Requests the end of the game after the frame.
void game_end_direct();
