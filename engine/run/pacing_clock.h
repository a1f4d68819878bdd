#pragma once
// The clock and the wait of the frame pacing: microseconds of the steady clock and a wait that
// pumps window messages. Tests replace both to drive the pacing without sleeping.

#include <cstdint>

#include "engine/run/pacing_clock_types.h"

int64_t pacing_now_us();
// A timer wait shortened by the sleep margin, then a busy wait that pumps messages until the time
// is up or the run stops; at most 3 s.
void pacing_sleep_us(int64_t us);
// Replaces the clock and the wait; null restores the real ones.
void pacing_set_clock(const PacingClock* clock);
