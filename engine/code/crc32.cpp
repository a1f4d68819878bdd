/*
 * Computes CRC-32 values a byte at a time from a table built at compile time; the result of one
 * crc32_update call can be passed as crc to the next to continue over further bytes.
 */
#include "engine/code/crc32.h"

#include <array>
#include <cstring>

namespace {
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t x = i;
        // Entry 128 shifts down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
        for (int bit = 0; bit < 8; ++bit) x = (x >> 1) ^ ((x & 1) != 0 ? 0xEDB88320u : 0u);
        table[i] = x;
    }
    return table;
}();
}  // namespace

uint32_t crc32_update(const void* bytes, size_t length, uint32_t crc) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint32_t crc32_bytes(const void* bytes, size_t length) {
    return crc32_update(bytes, length, 0xFFFFFFFFu);
}

uint32_t crc32_text(const char* text) {
    if (text == nullptr) return 0xFFFFFFFFu;
    return crc32_update(text, std::strlen(text), 0xFFFFFFFFu);
}
