/*
 * Mixes four-byte blocks into the hash, then a tail of up to three bytes, then the length;
 * StringHash runs this over a text.
 */
#include "engine/base/string_hash.h"

#include <cstring>

namespace {
inline uint32_t Rotl(uint32_t x, int r) {
    // r must stay within 1 to 31, since a shift by 32 is undefined.
    return (x << r) | (x >> (32 - r));
}
}  // namespace

uint32_t MurmurHash3_x86_32(const void* data, size_t length, uint32_t seed) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t blocks = length / 4;
    constexpr uint32_t c1 = 0xcc9e2d51;
    constexpr uint32_t c2 = 0x1b873593;
    uint32_t h = seed;
    for (size_t i = 0; i < blocks; ++i) {
        const uint8_t* b = bytes + i * 4;
        // Joining single bytes gives the same word on either byte order and needs no alignment.
        uint32_t k = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // Seven bytes make one block and a tail of three, which falls through all cases; a multiple of
    // four skips them.
    switch (length & 3) {
        case 3:
            k ^= uint32_t(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            k ^= uint32_t(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = Rotl(k, 15);
            k *= c2;
            h ^= k;
    }
    h ^= uint32_t(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

uint32_t StringHash(const char* text) {
    if (text == nullptr) text = "";
    return MurmurHash3_x86_32(text, std::strlen(text), 0) & 0x7FFFFFFFu;
}
