#include "engine/event/run_state.h"

RunState g_run;
int32_t& g_pendingRoom = g_run.pending_room;
int32_t& g_transitionKind = g_run.transition_kind;
uint8_t& g_runState = g_run.running;

int32_t g_framesPerSecond = 0;
int32_t g_targetRate = 60;
bool g_sleepEnabled = true;

void run_state_reset() {
    g_run = RunState{};
}

void game_end_direct() {
    g_pendingRoom = ROOM_GAME_END;
}
