/*
 * Hands out references into the single record g_event; resets assign in place, so the references
 * stay valid.
 */
#include "engine/event/event_state.h"

FrameStepHooks& frame_step_hooks() {
    return g_event.hooks;
}

StepCounters& frame_step_counters() {
    return g_event.step;
}

PacingState& main_loop_pacing() {
    return g_event.pacing;
}

GameValues& game_values() {
    return g_event.game_values;
}
