#include "engine/event/event_state.h"
#include "engine/event/event_reset.h"

#include "engine/base/hot_counters.h"

constinit EventState g_event;

void event_state_reset() {
    GameValues& values = g_event.game_values;
    game_caption_hold(&values.caption_score, nullptr);
    game_caption_hold(&values.caption_lives, nullptr);
    game_caption_hold(&values.caption_health, nullptr);
    const FrameStepHooks hooks = g_event.hooks;
    g_event = EventState{};
    g_hot.event = {};
    g_event.hooks = hooks;
}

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
