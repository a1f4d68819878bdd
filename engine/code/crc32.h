#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320, started at 0xFFFFFFFF and returned without the
// customary final inversion.

#include <cstddef>
#include <cstdint>

uint32_t crc32_update(const void* bytes, size_t length, uint32_t crc);
uint32_t crc32_bytes(const void* bytes, size_t length);
uint32_t crc32_text(const char* text);
