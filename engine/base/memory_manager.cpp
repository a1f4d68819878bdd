#include "engine/base/memory_manager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Interim form: every block carries a 16-byte header with its size.
namespace {
constexpr uint32_t kMark1 = 0xDEADC0DE;
constexpr uint32_t kMark2 = 0xBAADB00B;

struct Header {
    uint32_t size;
    uint32_t mark1;
    uint32_t mark2;
    uint32_t unused;
};
}  // namespace

void* MemAlloc(size_t size, const char*, int, bool zero) {
    if (size == 0 || size > UINT32_MAX - sizeof(Header)) return nullptr;
    auto* header = static_cast<Header*>(std::malloc(size + sizeof(Header)));
    if (header == nullptr) return nullptr;
    *header = {uint32_t(size), kMark1, kMark2, 0};
    if (zero) std::memset(header + 1, 0, size);
    return header + 1;
}

bool MemIsAllocated(const void* p) {
    if (p == nullptr) return false;
    const Header* header = static_cast<const Header*>(p) - 1;
    return header->mark1 == kMark1 && header->mark2 == kMark2;
}

void MemFree(void* p) {
    if (p == nullptr) return;
    if (!MemIsAllocated(p)) return std::free(p);
    std::free(static_cast<Header*>(p) - 1);
}

void* MemRealloc(void* p, size_t size, const char* file, int line) {
    if (p == nullptr) return size == 0 ? nullptr : MemAlloc(size, file, line, true);
    if (!MemIsAllocated(p)) return nullptr;
    const size_t capacity = (static_cast<Header*>(p) - 1)->size;
    if (capacity >= size) return p;
    void* grown = MemAlloc(size, file, line, true);
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, p, capacity);
    MemFree(p);
    return grown;
}

void* MemReallocInPlace(void** p, size_t size, const char* file, int line) {
    *p = MemRealloc(*p, size, file, line);
    return *p;
}
