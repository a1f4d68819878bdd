#pragma once
// The engine's clock: microseconds since time_init, and the raw clock reading taken then.

#include <cstdint>

// Takes the start reading; called once at start-up (the first use takes it otherwise).
void time_init();
int64_t time_microseconds();
// The raw steady-clock reading (microseconds) taken by time_init.
int64_t time_start_reading();
