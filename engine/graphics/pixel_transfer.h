#pragma once
// Pixel transfers between the device and memory. Blocks are width × height 0xAARRGGBB pixels,
// rows top to bottom, from the memory manager and owned by the caller (MemFree). Each transfer
// flushes the vertex batch first.

#include <cstdint>
#include <memory>

#include "engine/graphics/bitmap.h"

struct DeviceTexture;
struct TexturePageEntry;

// A rectangle of the slot-0 target (a surface, or the back buffer); the size is cut to the
// bounds and to the source and written back. Null when nothing remains.
uint32_t* screen_read_pixels(int bound_w, int bound_h, int x, int y, int* width, int* height);
// A width × height block whose part inside the texture holds its pixels and the rest 0.
uint32_t* device_texture_read_pixels(DeviceTexture* texture, int x, int y, int width, int height);
uint32_t* device_texture_read_pixels_call(DeviceTexture* texture, int x, int y, int width, int height);
void device_texture_write_pixels(const uint32_t* pixels, DeviceTexture* texture, int x, int y, int width,
                                 int height);
// 0 on success, else the clipped height when nothing was copied (or -1 when the device failed).
int surface_copy_region(DeviceTexture* destination, int dx, int dy, DeviceTexture* source, int sx, int sy,
                        int width, int height);
// The full image of a page entry read back from its texture (placed at its target offset in its
// bounding size, at the page's scale); null when the entry has no texture or no pixels.
std::unique_ptr<TBitmap> texture_page_read_image(const TexturePageEntry* entry);
// Exchanges bytes 0 and 2 of every pixel (blue-green-red-alpha to red-green-blue-alpha).
void swap_red_blue(uint32_t* pixels, int width, int height);
// Sets byte 3 (alpha) of every pixel to 255.
void pixels_set_opaque(uint32_t* pixels, int width, int height);
