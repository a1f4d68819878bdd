#pragma once
// The event area's mutable state in one record: the run state and the main loop's pacing, the
// step's counters and hook table, the game values, the per-event object lists and the dispatch
// counters.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/event/collision_pair.h"
#include "engine/event/game_values_types.h"
#include "engine/event/step_hooks.h"
#include "engine/object/object.h"

struct DispatchState {
    static constexpr int kListSubtypes = 256;
    // Per event type and subtype, the objects whose chain has a handler.
    std::array<std::array<std::vector<int32_t>, kListSubtypes>, kObjectEventTypes> lists;
    std::vector<CollisionPair> pairs;
};

// The texts the name functions answer.
struct EventNameTexts {
    char key[64] = {};
    char event[512] = {};
    char input[64] = {};
};

// The run flag and the transition kind (the pending room is in the hot counters).
struct RunState {
    // The built-in variable transition_kind.
    int32_t transition_kind = 0;
    // 1 while the game runs.
    uint8_t running = 0;
};

struct EventState {
    RunState run;
    PacingState pacing;
    StepCounters step;
    FrameStepHooks hooks;
    GameValues game_values;
    DispatchState dispatch;
    EventNameTexts names;
};
extern EventState g_event;
