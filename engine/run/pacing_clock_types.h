#pragma once

#include <cstdint>

// The real wait: the timer part of the wait, then messages pumped until the time is up.
void sleep_pumping(int64_t us);

struct PacingClock {
    int64_t (*now_us)();
    void (*sleep_us)(int64_t us);
};
