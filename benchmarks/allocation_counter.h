#pragma once
// Counts the heap allocations of the process, so a benchmark can report allocations per iteration,
// and the bytes the heap holds.

#include <cstddef>
#include <cstdint>

uint64_t allocation_count();

// The heap's bytes in use and the instance pool's slots taken.
size_t heap_bytes_in_use();
