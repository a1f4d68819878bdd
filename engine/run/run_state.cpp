/*
 * Ending the game only stores a room code; the run state stays untouched here.
 */
#include "engine/run/run_state.h"

int32_t g_pendingRoom = ROOM_NONE;
uint8_t g_runState = 0;
int32_t g_transitionKind = 0;

void game_end_direct() {
    g_pendingRoom = ROOM_GAME_END;
}
