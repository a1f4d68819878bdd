#pragma once
// Where instances live: slots of one size in one region of address space reserved at the first
// take, handed out a block at a time, blocks that the kernel may back with huge pages. A pass over
// tens of thousands of instances then finds each page's address far more often in the processor's
// cache of addresses than it would over small pages of the general heap, and instances made one
// after another lie one slot apart. Ahead of the slots the region keeps the dense arrays of the
// instances' per-frame fields (frame_fields.h), whose row for a slot is found from the slot's
// address alone. Used on the main thread only.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "engine/base/hot_counters.h"

namespace instance_pool {

// Every slot's size and alignment: the instance fits one, and each starts on a cache line.
inline constexpr size_t kSlotSize = 128;
inline constexpr size_t kSlotAlignment = 64;
// The most slots the region holds.
inline constexpr size_t kMaxSlots = size_t(1) << 22;
// The fields' part of the region, ahead of the slots: room for the arrays of frame_fields.h.
inline constexpr size_t kFieldsSpan = size_t(1) << 31;
// A row is a slot's place in the field arrays, eight bytes a slot: the slot's address shifted.
inline constexpr size_t kRowShift = 4;
static_assert(kSlotSize >> kRowShift == 8);

// A free slot, the one freed last first; a new one from the newest block when none is free.
void* take();
// Hands the slot back for the next take. Blocks are kept for the rest of the run.
void give_back(void* slot);
// The slot lies in the region's slots: an instance made by new, not one made in place elsewhere.
bool owns(const void* slot);

// The slot's row as a distance from the first field array's start, less the region's distance
// (g_hot.object.instance_rows()): the slot's address shifted.
inline uintptr_t row_offset_of(const void* slot) {
    return reinterpret_cast<uintptr_t>(slot) >> kRowShift;
}
// The address of the slot's row in the first field array, from the slot's address alone.
inline char* row_of(const void* slot) {
    return reinterpret_cast<char*>(row_offset_of(slot) + g_hot.object.instance_rows());
}

// A slot's place among the region's slots, which fits in 32 bits: the lists that hold many
// instances keep it instead of the slot's address.
inline uint32_t place_of(const void* slot) {
    return uint32_t(size_t(static_cast<const char*>(slot) - g_hot.object.instance_slots()) / kSlotSize);
}
inline void* slot_at(uint32_t place) {
    return g_hot.object.instance_slots() + size_t(place) * kSlotSize;
}
static_assert(kMaxSlots <= size_t(UINT32_MAX));
// The distance of the row of the slot at the place from the first slot's, in every field array.
inline uintptr_t row_offset_at(uint32_t place) {
    return uintptr_t(place) * (kSlotSize >> kRowShift);
}
// The address of the row of the slot at the place, in the first field array: a walk of places
// reads the rows of slots it need not reach.
inline char* row_at(uint32_t place) {
    return row_of(g_hot.object.instance_slots()) + row_offset_at(place);
}

// The slots taken and not given back, in bytes, with the per-frame fields' bytes of each.
size_t bytes_in_use();
// The blocks of slots handed out, in bytes, with the fields' rows of their slots: apart from the
// heap, whose figures do not count them.
size_t bytes_mapped();
// The memory in use as the debugger and the benchmarks report it: the heap's bytes in use and the
// slots taken.
size_t memory_in_use();

}  // namespace instance_pool

class CInstance;

// The instance made in the pool's slot at the place (instance_pool::place_of).
[[gnu::always_inline]] inline CInstance* instance_at_place(uint32_t place) {
    auto* instance = static_cast<CInstance*>(instance_pool::slot_at(place));
    // A place is a slot's: never null, which the walks given one need not test.
    if (instance == nullptr) __builtin_unreachable();
    return instance;
}
inline uint32_t place_of_instance(const CInstance* instance) {
    assert(instance_pool::owns(instance));
    return instance_pool::place_of(instance);
}

// The pool's first slot and its row, found once for a walk over many places: each place's
// instance and row then follow from the place alone (instance_pool::slot_at, row_at).
class PoolPlaces {
public:
    PoolPlaces()
        : slots_(reinterpret_cast<uintptr_t>(instance_pool::slot_at(0))),
          rows_(reinterpret_cast<uintptr_t>(instance_pool::row_at(0))) {}
    [[gnu::always_inline]] CInstance* instance(uint32_t place) const {
        auto* instance = reinterpret_cast<CInstance*>(slots_ + uintptr_t(place) * instance_pool::kSlotSize);
        if (instance == nullptr) __builtin_unreachable();
        return instance;
    }
    [[gnu::always_inline]] char* row(uint32_t place) const {
        return reinterpret_cast<char*>(rows_ + instance_pool::row_offset_at(place));
    }

private:
    uintptr_t slots_;
    uintptr_t rows_;
};
