#pragma once
// Hashes of texts and integer keys used by the engine's name tables.

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash3_x86_32(const void* data, size_t length, uint32_t seed);
// MurmurHash3 x86 32-bit of the text's bytes (no NUL), seed 0, bit 31 cleared. Null reads as "".
uint32_t StringHash(const char* text);
// Integer keys: (k + 1) AND 0x7FFFFFFF.
inline uint32_t IntegerHash(int32_t key) {
    return (uint32_t(key) + 1u) & 0x7FFFFFFFu;
}
