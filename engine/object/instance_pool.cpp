#include "engine/object/instance_pool.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>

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

// One huge page on x86-64, aligned to its size so the kernel can back it with one.
constexpr size_t kBlockSize = size_t(2) << 20;
constexpr size_t kSlotsPerBlock = kBlockSize / kSlotSize;
static_assert(kSlotSize % kSlotAlignment == 0);

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    FreeSlot* free = nullptr;
    char* carve = nullptr;  // the newest block's first slot never taken
    char* carve_end = nullptr;
    size_t blocks = 0;
    size_t taken = 0;
};

Pool& pool() {
    static Pool p;
    return p;
}

// A block mapped on its own, out of the heap's figures: twice its size mapped, and the block
// aligned to its size kept.
void* map_block() {
    const size_t span = 2 * kBlockSize;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t block = (start + kBlockSize - 1) & ~(kBlockSize - 1);
    if (block > start) munmap(mapped, block - start);
    const uintptr_t end = start + span, block_end = block + kBlockSize;
    if (end > block_end) munmap(reinterpret_cast<void*>(block_end), end - block_end);
    return reinterpret_cast<void*>(block);
}

void add_block(Pool& p) {
    void* block = map_block();
    // Only advice: without huge pages the block is backed by small ones.
    madvise(block, kBlockSize, MADV_HUGEPAGE);
    POOL_POISON(block, kBlockSize);
    POOL_WATCH_FOR_POINTERS(block, kBlockSize);
    ++p.blocks;
    p.carve = static_cast<char*>(block);
    p.carve_end = p.carve + kSlotsPerBlock * kSlotSize;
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

size_t bytes_in_use() {
    return pool().taken * kSlotSize;
}

size_t bytes_mapped() {
    return pool().blocks * kBlockSize;
}

size_t memory_in_use() {
    return mallinfo2().uordblks + bytes_in_use();
}

}  // namespace instance_pool
