/*
 * Takes and gives back blocks from the heap or as anonymous mappings, and keeps the total of
 * mapped bytes in g_base.
 */
#include "engine/base/mapped_blocks.h"

#include <sys/mman.h>

#include <cstdlib>

#include "engine/base/base_state.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

bool mapped(size_t bytes) {
    return kMapped && bytes >= kMappedBlockFrom;
}

}  // namespace

void* mapped_block_take(size_t bytes, bool zero) {
    if (bytes == 0) return nullptr;
    if (!mapped(bytes)) return zero ? std::calloc(1, bytes) : std::malloc(bytes);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    g_base.memory.mapped_block_bytes += bytes;
    return block;
}

// The block carries no record of its origin: size alone chooses between munmap and free, so a
// different size could send a mapping to the heap or leave the total wrong.
void mapped_block_give_back(void* block, size_t bytes) {
    if (block == nullptr) return;
    if (mapped(bytes)) {
        munmap(block, bytes);
        g_base.memory.mapped_block_bytes -= bytes;
    } else {
        std::free(block);
    }
}

size_t mapped_block_bytes() {
    return g_base.memory.mapped_block_bytes;
}
