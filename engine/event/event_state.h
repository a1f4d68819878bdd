#pragma once
// The event area's mutable state in one record: the run state and the main loop's pacing, the
// step's counters and hook table, the game values, the per-event object lists and the dispatch
// counters.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/event/game_values.h"
#include "engine/event/run_state.h"
#include "engine/event/step_hooks.h"
#include "engine/object/object.h"

struct CollisionPair {
    int32_t a, b;
    CObject* object_a;
    CObject* object_b;
    // The pairs of one object a lie together: the index of the first pair past them.
    uint32_t group_end;
};

// The main loop's pacing.
struct PacingState {
    // The frames counted during the previous whole second.
    int32_t frames_per_second = 0;
    // The rate the last pass aimed at.
    int32_t target_rate = 60;
    bool sleep_enabled = true;
};

struct StepCounters {
    // Frame steps since the game started.
    int64_t frame_counter = 0;
    // Microseconds between the starts of the last two steps.
    int64_t delta_time = 0;
};

struct DispatchState {
    static constexpr int kListSubtypes = 256;
    // Per event type and subtype, the objects whose chain has a handler.
    std::array<std::array<std::vector<int32_t>, kListSubtypes>, kObjectEventTypes> lists;
    std::vector<CollisionPair> pairs;
    // Nesting depth of performed events.
    int32_t depth = 0;
    // Counts changes of parents or handlers; a resolved handler stands while it stays as it was.
    uint64_t handlers_version = 0;
};

// The texts the name functions answer.
struct EventNameTexts {
    char key[64] = {};
    char event[512] = {};
    char input[64] = {};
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

// Back to the starting values, the captions released; the hook table, wired at start-up, stays.
void event_state_reset();
