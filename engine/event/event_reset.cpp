/*
 * Puts the event area back to its starting state.
 */
#include "engine/event/event_reset.h"

#include "engine/base/hot_counters.h"
#include "engine/event/event_state.h"
#include "engine/event/game_run.h"
#include "engine/event/game_values.h"

// Constant-initialised, so it is ready before other files' static objects are constructed.
constinit EventState g_event;

void event_state_reset() {
    GameValues& values = g_event.game_values;
    // The captions are plain pointers: overwriting the record first would lose their references.
    game_caption_hold(&values.caption_score, nullptr);
    game_caption_hold(&values.caption_lives, nullptr);
    game_caption_hold(&values.caption_health, nullptr);
    // The assignment below clears the hooks too, so they are carried across it.
    const FrameStepHooks hooks = g_event.hooks;
    g_event = EventState{};
    g_hot.event = {};
    g_event.hooks = hooks;
}

void run_state_reset() {
    g_event.run = RunState{};
    g_hot.event.pending_room_ = ROOM_NONE;
}
