#pragma once
// Blocks for arrays that grow with the count of instances to many pages. From kMappedBlockFrom
// bytes on a block is a mapping of its own: the block a growth leaves goes back to the system
// whole, where the general heap would keep it (the drawing sets the heap to keep what is freed),
// and the pages past those written are never backed. Smaller blocks, and every block in a
// sanitized build (whose checks watch the heap alone), come from the general heap.

#include <cstddef>
#include <new>
#include <vector>

inline constexpr size_t kMappedBlockFrom = size_t(128) << 10;

// A block of the size, zero-filled when asked (a mapping always is); null when none is to be had.
// A block of 0 bytes is null.
void* mapped_block_take(size_t bytes, bool zero);
// Hands back a block mapped_block_take gave for the same size; null is ignored.
void mapped_block_give_back(void* block, size_t bytes);
// The bytes of the blocks mapped and not handed back, which the heap's figures leave out.
size_t mapped_block_bytes();

template <class T>
struct MappedBlockAllocator {
    using value_type = T;
    MappedBlockAllocator() = default;
    template <class U>
    explicit MappedBlockAllocator(const MappedBlockAllocator<U>&) {}
    T* allocate(size_t n) {
        void* block = mapped_block_take(n * sizeof(T), false);
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t n) { mapped_block_give_back(block, n * sizeof(T)); }
    friend bool operator==(const MappedBlockAllocator&, const MappedBlockAllocator&) { return true; }
};

template <class T>
using MappedVector = std::vector<T, MappedBlockAllocator<T>>;
