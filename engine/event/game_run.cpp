/*
 * Reads and writes the run state; room requests here go through pending_room_set(), which also
 * notes the change, so a run of instances under way does not carry on past it.
 */
#include "engine/event/game_run.h"

#include "engine/event/event_state.h"
#include "engine/object/object_counters.h"

void pending_room_set(int32_t room) {
    g_hot.event.pending_room_ = room;
    object_note_run_change();
}

uint8_t game_running() {
    return g_event.run.running;
}

void game_running_set(uint8_t running) {
    g_event.run.running = running;
}

int32_t transition_kind() {
    return g_event.run.transition_kind;
}

void transition_kind_set(int32_t kind) {
    g_event.run.transition_kind = kind;
}

void game_end_direct() {
    pending_room_set(ROOM_GAME_END);
}
