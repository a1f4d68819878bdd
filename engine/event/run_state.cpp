#include "engine/event/run_state.h"

#include "engine/event/event_state.h"

void run_state_reset() {
    g_event.run = RunState{};
}

void game_end_direct() {
    g_event.run.pending_room = ROOM_GAME_END;
}
