#pragma once
// Where instances live: slots of one size in large blocks that the kernel may back with huge
// pages. A pass over tens of thousands of instances then finds each page's address far more often
// in the processor's cache of addresses than it would over small pages of the general heap, and
// instances made one after another lie one slot apart. Used on the main thread only.

#include <cstddef>

namespace instance_pool {

// Every slot's size and alignment: the instance fits one, and each starts on a cache line.
inline constexpr size_t kSlotSize = 576;
inline constexpr size_t kSlotAlignment = 64;

// A free slot, the one freed last first; a new one from the newest block when none is free.
void* take();
// Hands the slot back for the next take. Blocks are kept for the rest of the run.
void give_back(void* slot);

// The slots taken and not given back, in bytes.
size_t bytes_in_use();
// The blocks mapped, in bytes: apart from the heap, whose figures do not count them.
size_t bytes_mapped();
// The memory in use as the debugger and the benchmarks report it: the heap's bytes in use and the
// slots taken.
size_t memory_in_use();

}  // namespace instance_pool
