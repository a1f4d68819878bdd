#pragma once
// Decoders of JPEG and GIF images held in memory. Both return a block of width × height pixels in
// the engine's order (0xAARRGGBB stored little-endian: blue, green, red, alpha), from the memory
// manager, which the caller frees with MemFree; or null, with the reason in image_decode_error().
// Declared sizes above image_limits are refused before any pixel block is allocated.

#include <cstddef>
#include <cstdint>
#include <cstring>

enum class ImageFormat { Unknown, Jpeg, Gif, Png };

// The format its first bytes name.
inline ImageFormat image_format_of(const uint8_t* data, size_t length) {
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    if (length >= 4 && std::memcmp(data, "GIF8", 4) == 0) return ImageFormat::Gif;
    if (length >= 4 && data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0) return ImageFormat::Png;
    return ImageFormat::Unknown;
}

uint32_t* jpeg_read_from_memory(const uint8_t* data, size_t length, int* width, int* height);
// First frame; the transparent colour comes from its graphic-control extension.
uint32_t* gif_read_from_memory(const uint8_t* data, size_t length, int* width, int* height);

// Why the last decode on this thread failed ("" after a success).
const char* image_decode_error();
void image_decode_set_error(const char* text);
