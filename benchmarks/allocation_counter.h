#pragma once
// Counts the heap allocations of the process, so a benchmark can report allocations per iteration.

#include <cstdint>

uint64_t allocation_count();
