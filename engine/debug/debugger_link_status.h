#pragma once
// What the debugger's commands leave the link in.

#include <cstdint>

// The link's state as the commands leave it.
struct DebuggerLinkState {
    bool paused = false;
    int32_t step_mode = -1;
    int32_t picked_instance = -1;
    bool ping_on = false;
    float frame_time_sum = 0;
    int32_t frame_count = 0;
};
