/*
 * Resets the run state, and makes assigning a room to a PendingRoom step the run stamp, even when
 * the value is the same.
 */
#include "engine/event/run_state.h"
#include "engine/event/event_reset.h"

#include "engine/event/event_state.h"
#include "engine/object/object_state.h"

PendingRoom& PendingRoom::operator=(int32_t room) {
    room_ = room;
    ++g_object.instances.run_stamp;
    return *this;
}

void run_state_reset() {
    g_event.run = RunState{};
}

void game_end_direct() {
    g_event.run.pending_room = ROOM_GAME_END;
}
