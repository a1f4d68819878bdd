#pragma once
// PNG reading from memory. One decoded image is held at a time: its pixels (blue, green, red,
// alpha per pixel) belong to the reader and stay valid until png_read_cleanup. A call while an
// image is held returns that image. Failures log on the error console and give -1 sizes.

#include <cstddef>
#include <cstdint>

// True when the data starts with the whole PNG signature.
bool png_signature_ok(const uint8_t* data, size_t length);
// With scaled, the image is halved (2×2 averages) while the texture global scale allows.
uint32_t* png_read_from_memory(const uint8_t* data, size_t length, int* width, int* height, bool scaled);
// Reads the header only; the size is divided by the texture global scale when scaled.
bool png_read_size_from_memory(const uint8_t* data, size_t length, int* width, int* height, bool scaled);
// Decodes the image straight into rows stride bytes apart, as engine pixels (or, red first, with red
// and blue in each other's places), without holding it; false (logged as a failed read) unless it
// is a PNG of width × height that decodes.
bool png_read_into(const uint8_t* data, size_t length, uint8_t* rows, size_t stride, int width, int height,
                   bool red_first = false);
// Swaps the first and third bytes of each of count 4-byte pixels.
void pixels_swap_red_blue(uint8_t* pixels, size_t count);
// Drops the held image.
void png_read_cleanup();
