#pragma once
// The run state of the event area's record (the pending room is in the hot counters).

#include <cstdint>

struct RunState {
    // The built-in variable transition_kind.
    int32_t transition_kind = 0;
    // 1 while the game runs.
    uint8_t running = 0;
};

// The run state back to before the game starts; the pacing stays.
void run_state_reset();
