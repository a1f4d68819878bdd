/*
 * Reads a rectangle of the current target into a new bitmap that the caller owns.
 */
#include "engine/graphics/screen_grab.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/pixel_transfer.h"

CBitmap32* grab_screen_bitmap(int x, int y, int width, int height) {
    constexpr int kLimit = 1 << 24;  // far past any target; keeps the sums below in range
    if (width < 1 || height < 1 || x > kLimit || y > kLimit || width > kLimit || height > kLimit)
        return nullptr;
    int w = width, h = height;
    // w and h go in as the requested size and may come back smaller, so bitmap and copy use them,
    // not width and height.
    uint32_t* pixels = screen_read_pixels(2 * kLimit + 1, 2 * kLimit + 1, x, y, &w, &h);
    if (pixels == nullptr) return nullptr;
    auto* bitmap = new CBitmap32(w, h, 0);
    if (bitmap->is_valid()) std::memcpy(bitmap->get_pixels().second, pixels, size_t(w) * size_t(h) * 4);
    MemFree(pixels);
    return bitmap;
}
