#include "engine/code/crc32.h"

#include <cstring>

namespace {
uint32_t g_crc_table[256];
bool g_crc_table_ready = false;
}  // namespace

void crc32_init_table() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t x = i;
        for (int bit = 0; bit < 8; ++bit) x = (x >> 1) ^ ((x & 1) != 0 ? 0xEDB88320u : 0u);
        g_crc_table[i] = x;
    }
    g_crc_table_ready = true;
}

uint32_t crc32_update(const void* bytes, size_t length, uint32_t crc) {
    if (!g_crc_table_ready) crc32_init_table();
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ g_crc_table[(crc ^ p[i]) & 0xFF];
    return crc;
}

uint32_t crc32_bytes(const void* bytes, size_t length) {
    return crc32_update(bytes, length, 0xFFFFFFFFu);
}

uint32_t crc32_text(const char* text) {
    if (text == nullptr) return 0xFFFFFFFFu;
    return crc32_update(text, std::strlen(text), 0xFFFFFFFFu);
}
