/*
 * Moves pixels between GPU textures, the back buffer and memory blocks, and rebuilds or recolours
 * images on the CPU side. The device transfers share one shape: make sure the texture exists on
 * the device, flush, cut the rectangle to what really exists, then hand it to g_gpu_device. The
 * block readers get their memory from new_block and release it themselves if the device read
 * fails, so a caller frees a block only when it receives one. Page images are built on top of the
 * texture reader, while the last two functions edit a caller's pixels in place and need no device.
 */
#include "engine/graphics/pixel_transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"

namespace {
constexpr const char* kPixelTransferSource = "Files/Graphics_API/Win32/Graphics_FunctionsM";

uint32_t* new_block(int width, int height) {
    if (!image_limits::size_acceptable(width, height)) return nullptr;
    return static_cast<uint32_t*>(
        MemAlloc(size_t(width) * size_t(height) * 4, kPixelTransferSource, __LINE__, true));
}

// The name is tested after device_texture_ensure, so a texture still holding GL name 0 at that
// point counts as unusable and the caller gives up before touching the device.
bool Ready(DeviceTexture* texture) {
    if (texture == nullptr || !display_device_exists()) return false;
    device_texture_ensure(texture);
    return texture->gpu.gl_name != 0;
}
}  // namespace

uint32_t* screen_read_pixels(int bound_w, int bound_h, int x, int y, int* width, int* height) {
    if (!display_device_exists() || width == nullptr || height == nullptr) return nullptr;
    GraphicsFlush();
    // A negative origin moves to 0 with the size kept, so x = -10 with width 50 reads columns 0 to
    // 49.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    int w = *width, h = *height;
    if (x + w > bound_w) w = bound_w - x;
    if (y + h > bound_h) h = bound_h - y;
    if (w <= 0 || h <= 0) return nullptr;
    DeviceTexture* target = render_target_bound(0);
    int source_w = 0, source_h = 0;
    if (target != nullptr) {
        if (!Ready(target)) return nullptr;
        source_w = target->width;
        source_h = target->height;
    } else {
        source_w = g_graphics.display_device.back_buffer_w;
        source_h = g_graphics.display_device.back_buffer_h;
    }
    // Second cut, against the real surface: with x = 600, width 100, bound 640 and a source 620
    // wide, the first cut leaves 40 and this one 20. The result reaches the caller even when it is
    // zero or less and null is returned.
    if (x + w > source_w) w = source_w - x;
    if (y + h > source_h) h = source_h - y;
    *width = w;
    *height = h;
    if (w <= 0 || h <= 0) return nullptr;
    uint32_t* block = new_block(w, h);
    if (block == nullptr) return nullptr;
    const bool ok = target != nullptr ? g_gpu_device.ReadTexturePixels(target->gpu, x, y, w, h, block, w)
                                      : g_gpu_device.ReadPixels(x, y, w, h, block);
    if (!ok) {
        MemFree(block);
        return nullptr;
    }
    return block;
}

uint32_t* device_texture_read_pixels(DeviceTexture* texture, int x, int y, int width, int height) {
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (width <= 0 || height <= 0 || !Ready(texture)) return nullptr;
    GraphicsFlush();
    // Only the part inside the texture is read, but the block keeps the requested row length. For
    // a texture 64 wide, x = 48 and width 32 give n = 16, so the second half of each row is not
    // written by the read.
    const int n = width < texture->width - x ? width : texture->width - x;
    const int m = height < texture->height - y ? height : texture->height - y;
    if (n <= 0 || m <= 0) return nullptr;
    uint32_t* block = new_block(width, height);
    if (block == nullptr) return nullptr;
    if (!g_gpu_device.ReadTexturePixels(texture->gpu, x, y, n, m, block, width)) {
        MemFree(block);
        return nullptr;
    }
    return block;
}

uint32_t* device_texture_read_pixels_call(DeviceTexture* texture, int x, int y, int width, int height) {
    return device_texture_read_pixels(texture, x, y, width, height);
}

void device_texture_write_pixels(const uint32_t* pixels, DeviceTexture* texture, int x, int y, int width,
                                 int height) {
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (pixels == nullptr || width < 1 || height < 1 || !Ready(texture)) return;
    GraphicsFlush();
    const int n = width < texture->width - x ? width : texture->width - x;
    const int m = height < texture->height - y ? height : texture->height - y;
    if (n <= 0 || m <= 0) return;
    g_gpu_device.WriteTexturePixels(texture->gpu, x, y, n, m, pixels, width);
    // Keeps the texture's memory copy in step with the device. The source advances by the full
    // width per row and the copy by the texture's width, since n may be smaller than both.
    if (texture->pixel_block != nullptr && texture->format == kDeviceFormatArgb)
        for (int row = 0; row < m; ++row)
            std::memcpy(texture->pixel_block + (size_t(y + row) * size_t(texture->width) + size_t(x)) * 4,
                        pixels + size_t(row) * size_t(width), size_t(n) * 4);
    if (texture->render_target) texture->flags |= kDeviceTextureDirtyTarget;
}

int surface_copy_region(DeviceTexture* destination, int dx, int dy, DeviceTexture* source, int sx, int sy,
                        int width, int height) {
    if (!Ready(destination) || !Ready(source)) return -1;
    GraphicsFlush();
    // Clipping one side shifts the other equally, so pixels keep their pairing: sx = -5, dx = 10,
    // width 20 becomes sx = 0, dx = 15, width 15. sx is zeroed last because the other two steps
    // use it.
    if (sx < 0) width += sx, dx -= sx, sx = 0;
    if (sy < 0) height += sy, dy -= sy, sy = 0;
    if (dx < 0) width += dx, sx -= dx, dx = 0;
    if (dy < 0) height += dy, sy -= dy, dy = 0;
    // Far edges are cut only after the origins are final, since the room left depends on them.
    if (width > destination->width - dx) width = destination->width - dx;
    if (height > destination->height - dy) height = destination->height - dy;
    if (width > source->width - sx) width = source->width - sx;
    if (height > source->height - sy) height = source->height - sy;
    if (width <= 0 || height <= 0) return height;
    if (!g_gpu_device.CopyTextureRect(destination->gpu, dx, dy, source->gpu, sx, sy, width, height))
        return -1;
    destination->flags |= kDeviceTextureDirtyTarget;
    return 0;
}

std::unique_ptr<TBitmap> texture_page_read_image(const TexturePageEntry* e) {
    DeviceTexture* device = e != nullptr ? GR_Texture_GetDevice(e->texture) : nullptr;
    // A zero source size must stop here, because source_w is the divisor below.
    if (device == nullptr || e->source_w == 0 || e->source_h == 0) return nullptr;
    uint32_t* read = device_texture_read_pixels(device, e->source_x, e->source_y, e->source_w, e->source_h);
    if (read == nullptr) return nullptr;
    // The whole-number scale comes from the widths alone and serves both axes. With target_w 200
    // and source_w 100, k is 2, so a bounding width of 256 gives an image 128 wide and target_x 20
    // a left margin of 10. The floor of 1 covers a target narrower than its source.
    const int k = std::max(1, int(e->target_w / e->source_w));
    const int w = std::max(1, e->bounding_w / k), h = std::max(1, e->bounding_h / k);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    const int left = e->target_x / k, top = e->target_y / k;
    // Rows and columns that would fall outside the full image are left out.
    for (int y = 0; y < e->source_h; ++y) {
        if (top + y < 0 || top + y >= h) continue;
        for (int x = 0; x < e->source_w; ++x)
            if (left + x >= 0 && left + x < w)
                pixels[size_t(top + y) * size_t(w) + size_t(left + x)] =
                    read[size_t(y) * e->source_w + size_t(x)];
    }
    MemFree(read);
    const BitmapLoader loader(pixels.data(), w, h);
    return std::unique_ptr<TBitmap>(loader.get_frame(0));
}

void swap_red_blue(uint32_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // Alpha and green stay put while the outer colour bytes trade places: 0xFF112233 becomes
        // 0xFF332211. Applying it twice restores the pixel.
        pixels[i] = (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
    }
}

void pixels_set_opaque(uint32_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
}
