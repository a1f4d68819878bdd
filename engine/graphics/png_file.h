#pragma once
// PNG files: the writer of 8-bit RGBA images into the save area, and the 2 × 2 halving the PNG
// reader uses.

#include <cstdint>

// Pixels in red, green, blue, alpha byte order, rows top first. The name is mapped into the save
// area and missing folders are made. False (with a console line) when any stage fails.
bool write_png_file(const char* name, const uint8_t* rgba, int width, int height);
// Each output pixel the per-channel average of the 2 × 2 block at its 16.16 fixed-point stepped
// source position.
void png_halve_pixels(int out_width, int out_height, uint32_t* out, int in_width, int in_height,
                      const uint32_t* in);
