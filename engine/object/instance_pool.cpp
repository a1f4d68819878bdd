#include "engine/object/instance_pool.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "engine/object/frame_fields.h"
#include "engine/object/object_counters.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
// The leak check looks for pointers in the heap and not in mapped blocks: the instances' own.
#define POOL_WATCH_FOR_POINTERS(at, size) __lsan_register_root_region(at, size)
#else
#define POOL_POISON(at, size) ((void)(at), (void)(size))
#define POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#define POOL_WATCH_FOR_POINTERS(at, size) ((void)(at), (void)(size))
#endif

namespace instance_pool {
namespace {

// One huge page on x86-64: the slots are handed out a block at a time, and the slots' part of the
// region is aligned to it so the kernel can back each block with one.
constexpr size_t kBlockSize = size_t(2) << 20;
constexpr size_t kSlotsSpan = kMaxSlots * kSlotSize;
static_assert(kSlotSize % kSlotAlignment == 0 && kBlockSize % kSlotSize == 0 &&
              kFieldsSpan % kBlockSize == 0);
static_assert(frame_fields::detail::kEnd <= kFieldsSpan, "the field arrays fit ahead of the slots");

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    char* slots = nullptr;  // the region's slots, null until the first take
    FreeSlot* free = nullptr;
    char* carve = nullptr;      // the first slot never taken
    char* carve_end = nullptr;  // the end of the blocks handed out
    size_t blocks = 0;
    size_t taken = 0;
};

Pool& pool() {
    static Pool p;
    return p;
}

// The region, reserved once as address space alone, which no setting of the kernel's memory
// accounting refuses: a block of slots and its rows in each field array are made usable as the
// block is handed out, and backed only where they are written. The slots are asked to be backed
// by huge pages, without which small ones serve; the field arrays keep small pages, so that only
// their parts in use take memory.
void reserve_region(Pool& p) {
    const size_t size = kFieldsSpan + kSlotsSpan;
    const size_t span = size + kBlockSize;
    void* mapped = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t region = (start + kBlockSize - 1) & ~(kBlockSize - 1);
    if (region > start) munmap(mapped, region - start);
    const uintptr_t end = start + span, region_end = region + size;
    if (end > region_end) munmap(reinterpret_cast<void*>(region_end), end - region_end);
    p.slots = p.carve = p.carve_end = reinterpret_cast<char*>(region + kFieldsSpan);
    madvise(p.slots, kSlotsSpan, MADV_HUGEPAGE);
    // Slot k's row is the fields' start and k rows of 8 bytes: its address shifted, less the
    // slots' start shifted.
    object_set_instance_rows(region - (reinterpret_cast<uintptr_t>(p.slots) >> kRowShift), p.slots);
}

// Makes the range usable, its ends widened to whole pages.
void make_usable(char* at, size_t size) {
    constexpr uintptr_t kPage = 4096;
    const uintptr_t start = reinterpret_cast<uintptr_t>(at) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(at) + size + kPage - 1) & ~(kPage - 1);
    if (mprotect(reinterpret_cast<void*>(start), end - start, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
}

void add_block(Pool& p) {
    if (p.slots == nullptr) reserve_region(p);
    if (p.carve_end == p.slots + kSlotsSpan) throw std::bad_alloc();
    make_usable(p.carve_end, kBlockSize);
    // The block's slots' rows: 8 bytes each in every array.
    char* const fields = p.slots - kFieldsSpan;
    const size_t first_row = size_t(p.carve_end - p.slots) / kSlotSize;
    for (const size_t array : frame_fields::detail::kArrayStarts)
        make_usable(fields + array + first_row * frame_fields::detail::kElementSize,
                    kBlockSize / kSlotSize * frame_fields::detail::kElementSize);
    POOL_POISON(p.carve_end, kBlockSize);
    POOL_WATCH_FOR_POINTERS(p.carve_end, kBlockSize);
    ++p.blocks;
    p.carve_end += kBlockSize;
}

}  // namespace

void* take() {
    Pool& p = pool();
    void* slot = p.free;
    if (slot != nullptr) {
        POOL_UNPOISON(slot, kSlotSize);
        p.free = p.free->next;
    } else {
        if (p.carve == p.carve_end) add_block(p);
        slot = p.carve;
        p.carve += kSlotSize;
        POOL_UNPOISON(slot, kSlotSize);
    }
    ++p.taken;
    return slot;
}

void give_back(void* slot) {
    if (slot == nullptr) return;
    Pool& p = pool();
    auto* free = static_cast<FreeSlot*>(slot);
    free->next = p.free;
    p.free = free;
    POOL_POISON(slot, kSlotSize);
    --p.taken;
}

bool owns(const void* slot) {
    const Pool& p = pool();
    const auto* at = static_cast<const char*>(slot);
    return p.slots != nullptr && at >= p.slots && at < p.carve;
}

size_t bytes_in_use() {
    return pool().taken * (kSlotSize + frame_fields::kBytesPerInstance);
}

size_t bytes_mapped() {
    return pool().blocks * (kBlockSize / kSlotSize) * (kSlotSize + frame_fields::kBytesPerInstance);
}

size_t memory_in_use() {
    return mallinfo2().uordblks + bytes_in_use();
}

}  // namespace instance_pool
