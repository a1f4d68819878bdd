#include "engine/object/instance_pool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define POOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define POOL_POISON(at, size) ((void)(at), (void)(size))
#define POOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace instance_pool {
namespace {

// One huge page on x86-64, aligned to its size so the kernel can back it with one.
constexpr size_t kBlockSize = size_t(2) << 20;
static_assert(kSlotSize % kSlotAlignment == 0);

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    FreeSlot* free = nullptr;
    char* carve = nullptr;  // the newest block's first slot never taken
    char* carve_end = nullptr;
    std::vector<void*> blocks;  // kept, so that no slot is ever reported lost
};

Pool& pool() {
    static Pool* const p = new Pool;
    return *p;
}

void add_block(Pool& p) {
    void* block = std::aligned_alloc(kBlockSize, kBlockSize);
    if (block == nullptr) throw std::bad_alloc();
    // Only advice: without huge pages the block is backed by small ones.
    madvise(block, kBlockSize, MADV_HUGEPAGE);
    POOL_POISON(block, kBlockSize);
    p.blocks.push_back(block);
    p.carve = static_cast<char*>(block);
    p.carve_end = p.carve + kBlockSize / kSlotSize * kSlotSize;
}

}  // namespace

void* take() {
    Pool& p = pool();
    void* slot;
    if (p.free != nullptr) {
        slot = p.free;
        POOL_UNPOISON(slot, sizeof(FreeSlot));
        p.free = p.free->next;
    } else {
        if (p.carve == p.carve_end) add_block(p);
        slot = p.carve;
        p.carve += kSlotSize;
    }
    POOL_UNPOISON(slot, kSlotSize);
    return slot;
}

void give_back(void* slot) {
    if (slot == nullptr) return;
    Pool& p = pool();
    POOL_POISON(slot, kSlotSize);
    POOL_UNPOISON(slot, sizeof(FreeSlot));
    auto* free = static_cast<FreeSlot*>(slot);
    free->next = p.free;
    POOL_POISON(slot, sizeof(FreeSlot));
    p.free = free;
}

}  // namespace instance_pool
