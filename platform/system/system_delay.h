#pragma once
// Waits of the calling thread.

#include <cstdint>

// Sleeps at least the given milliseconds.
void system_delay_ms(uint32_t milliseconds);
