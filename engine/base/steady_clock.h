#pragma once
// The steady clock's reading in microseconds (its own origin; only differences mean anything).

#include <cstdint>

int64_t steady_microseconds();
