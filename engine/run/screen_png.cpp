/*
 * Copies the back buffer to memory, reorders its channels in place and writes a PNG; an empty
 * name, a failed read or a failed write gives false.
 */
#include "engine/run/screen_png.h"

#include <cstdint>

#include "engine/base/memory_manager.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/png_file.h"

bool save_screen_png(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        ShowRuntimeError("Trying to save screen to empty image file name.", false);
        return false;
    }
    int width = g_display_device.back_buffer_w, height = g_display_device.back_buffer_h;
    // Width and height are also passed by pointer, so the loop and the writer use the values this
    // call leaves in them.
    uint32_t* pixels = screen_read_pixels(width, height, 0, 0, &width, &height);
    if (pixels == nullptr) return false;
    // 0xAARRGGBB words hold blue first in memory; the writer takes red first.
    for (int i = 0; i < width * height; ++i) {
        const uint32_t p = pixels[i];
        // Alpha and green stay while red and blue swap: 0xFF112233 becomes 0xFF332211.
        pixels[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    const bool written = write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    MemFree(pixels);
    return written;
}
