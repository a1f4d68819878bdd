#pragma once
// The clock and the wait of the frame pacing: microseconds of the steady clock and a wait that
// pumps window messages. Tests replace both to drive the pacing without sleeping.

#include <cstdint>

struct PacingClock {
    int64_t (*now_us)();
    void (*sleep_us)(int64_t us);
};

int64_t pacing_now_us();
// The real wait: the timer part of the wait, then messages pumped until the time is up.
void SleepPumping(int64_t us);
// A timer wait shortened by the sleep margin, then a busy wait that pumps messages until the time
// is up or the run stops; at most 3 s.
void pacing_sleep_us(int64_t us);
// Replaces the clock and the wait; null restores the real ones.
void pacing_set_clock(const PacingClock* clock);
