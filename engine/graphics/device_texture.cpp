/*
 * Creates textures from sizes, pixels or image files, keeps the data they can be rebuilt from, and
 * moves it to the GPU. Normally a pixel block is filled and sent at creation. With
 * texture_create_on_demand, file textures just remember their data, and SetupD3DTexture decodes
 * and sends it when a bind or prefetch finds no device object. Each texture is linked into the
 * shared list in g_graphics from new_texture until device_texture_free. Queued vertices that use a
 * texture have to be flushed before its device object is released.
 */
#include "engine/graphics/device_texture.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/png_decode.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/vertex_batch.h"

namespace {
constexpr const char* kDeviceTextureSource = "Files/Graphics_API/Win32/TexturesM";
constexpr uint32_t kRawMagic = 0x20574152;  // "RAW "
constexpr size_t kRawHeader = 16;

int BytesPerPixel(int format) {
    return format == kDeviceFormatArgb4444 ? 2 : 4;
}

// Reads little-endian a byte at a time, so p needs no alignment: 52 41 57 20 in hex gives
// 0x20574152, which is kRawMagic.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool is_png(const uint8_t* data, size_t length) {
    return length >= 4 && data[0] == 0x89 && data[1] == 0x50 && data[2] == 0x4E && data[3] == 0x47;
}

// With a limit of 8192, 300 gives 512. With a limit of 4096, 5000 gives 4096, smaller than the
// side asked for. The limit is tested before doubling, so p cannot overflow.
int round_up_pow2(int side, int limit) {
    int p = 1;
    while (p < side) {
        if (p >= limit) return limit;
        p *= 2;
    }
    return p < limit ? p : limit;
}

// Widens 4-4-4-4 pixels (alpha in the top nibble) to 8-bit BGRA; the caller frees the result.
uint32_t* widen4444(const uint16_t* source, size_t count) {
    auto* out = static_cast<uint32_t*>(MemAlloc(count * 4, kDeviceTextureSource, __LINE__, false));
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = source[i];
        const uint32_t a = (v >> 12) & 15, r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
        // Multiplying by 17 repeats the nibble in both halves of the byte, so 0 stays 0, 8 becomes
        // 0x88 and 15 becomes 255.
        out[i] = (a * 17) << 24 | (r * 17) << 16 | (g * 17) << 8 | (b * 17);
    }
    return out;
}

// Sends a whole block of the texture's size and format to the device object, creating it first.
bool SendBlock(DeviceTexture* t, const uint8_t* block) {
    uint32_t* widened = nullptr;
    const void* pixels = block;
    if (t->format == kDeviceFormatArgb4444 && block != nullptr) {
        widened = widen4444(reinterpret_cast<const uint16_t*>(block), size_t(t->width) * size_t(t->height));
        if (widened == nullptr) return false;
        pixels = widened;
    }
    bool ok = true;
    // A name of 0 means there is no device object yet. Only creation can report failure here; an
    // update leaves ok true.
    if (t->gpu.gl_name == 0)
        ok = g_gpu_device.CreateTexture(t->gpu, t->width, t->height, pixels);
    else
        g_gpu_device.UpdateTexture(t->gpu, pixels);
    MemFree(widened);
    return ok;
}

// Makes both objects or neither: if the depth buffer fails, the colour texture is released again.
bool create_render_target_objects(DeviceTexture* t) {
    if (!g_gpu_device.CreateTexture(t->gpu, t->width, t->height, nullptr)) return false;
    if (!g_gpu_device.CreateDepthStencil(t->depth, t->width, t->height)) {
        g_gpu_device.ReleaseTexture(t->gpu);
        return false;
    }
    return true;
}

// Puts the texture at the head of the list straight away, so a caller that gives up must use
// device_texture_free, which unlinks it, rather than a bare delete.
DeviceTexture* new_texture(int width, int height, int format) {
    auto* t = new DeviceTexture;
    t->width = width;
    t->height = height;
    t->format = format;
    t->next = g_graphics.device_textures.head;
    g_graphics.device_textures.head = t;
    return t;
}

// Walks the links themselves instead of the nodes, so removing the head needs no special case. A
// texture not in the list changes nothing.
void Unlink(DeviceTexture* t) {
    for (DeviceTexture** p = &g_graphics.device_textures.head; *p != nullptr; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            return;
        }
}

bool allocate_block(DeviceTexture* t, bool zero) {
    // The sides are widened to size_t before multiplying, so the product is not computed in int. A
    // 64 × 32 texture at 2 bytes a pixel takes 4096 bytes.
    const size_t bytes = size_t(t->width) * size_t(t->height) * size_t(BytesPerPixel(t->format));
    t->pixel_block = static_cast<uint8_t*>(MemAlloc(bytes, kDeviceTextureSource, 721, zero));
    return t->pixel_block != nullptr;
}

void release_device_objects(DeviceTexture* t) {
    g_gpu_device.ReleaseDepthStencil(t->depth);
    g_gpu_device.ReleaseTexture(t->gpu);
}

// Decodes an image file into engine pixels; the caller frees them with the returned cleanup kind
// (true: the PNG reader's held image).
uint32_t* DecodeImage(const uint8_t* data, size_t length, int* w, int* h, bool scaled, bool* png) {
    *png = is_png(data, length);
    if (*png) return png_read_from_memory(data, length, w, h, scaled);
    uint32_t* pixels = jpeg_read_from_memory(data, length, w, h);
    // GIF is tried only after the JPEG reader has returned null, so a null result here means no
    // reader took the data.
    if (pixels == nullptr) pixels = gif_read_from_memory(data, length, w, h);
    return pixels;
}

// Must get the png flag that DecodeImage set for these pixels, since a PNG image belongs to its
// reader and the others are plain heap blocks.
void release_decoded(uint32_t* pixels, bool png) {
    if (png)
        png_read_cleanup();
    else
        MemFree(pixels);
}

// Validates a "RAW " block; its pixel format (0 or 1) is returned, -1 when unusable.
int raw_block(const uint8_t* data, size_t length, int* w, int* h) {
    if (length < kRawHeader || ReadU32(data) != kRawMagic) return -1;
    // The 16-byte header is four little-endian words: magic, width, height, format.
    const uint32_t width = ReadU32(data + 4), height = ReadU32(data + 8), format = ReadU32(data + 12);
    if (format > 1 || !image_limits::size_acceptable(width, height)) return -1;
    // Computed in 64 bits so that large sides cannot wrap. A 64 × 64 block of format 1 needs 8192
    // bytes, so the data must be at least 8208 long. The subtraction cannot wrap because length
    // was checked against the header first.
    const uint64_t need = uint64_t(width) * height * (format == 0 ? 4 : 2);
    if (need > length - kRawHeader) return -1;
    *w = int(width);
    *h = int(height);
    return int(format);
}

// Reverses the four nibbles of each pixel, so 0x1234 becomes 0x4321; a second pass restores the
// original. The memcpy calls avoid needing 2-byte alignment.
void reverse_nibbles(uint8_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint16_t v;
        std::memcpy(&v, pixels + i * 2, 2);
        v = uint16_t((v & 0xF) << 12 | (v & 0xF0) << 4 | (v >> 4 & 0xF0) | (v >> 12 & 0xF));
        std::memcpy(pixels + i * 2, &v, 2);
    }
}
}  // namespace

DeviceTexture* device_texture_list() {
    return g_graphics.device_textures.head;
}

// Falls back to 8192 when the device reports no positive maximum.
int device_texture_max_size() {
    const int m = g_gpu_device.Caps().max_texture_size;
    return m > 0 ? m : 8192;
}

namespace {
// A side on the device: rounded up to a power of two (at most the device maximum) unless textures
// are created on demand or it is a render target's.
int device_side(int side, bool target) {
    if (g_graphics.settings.texture_create_on_demand || target) return side;
    return round_up_pow2(side, device_texture_max_size());
}

// Makes the texture and its pixel block, the sides rounded as device_texture_create says; nothing
// is sent. The block is zeroed unless an image of image_width × image_height fills it.
DeviceTexture* prepare_texture(int width, int height, int mip_levels, uint32_t flags, int format,
                               int image_width, int image_height) {
    const bool target = (flags & kDeviceTextureRenderTarget) != 0;
    // The requested size is checked before rounding, and nothing has been allocated at this point.
    if (!image_limits::size_acceptable(width, height)) {
        DebugConsole.Output("CreateTexture failed - %08x\n", 0x8876086cu);
        return nullptr;
    }
    width = device_side(width, target);
    height = device_side(height, target);
    DeviceTexture* t = new_texture(width, height, format);
    t->mip_levels = mip_levels > 0 ? mip_levels : 1;
    t->render_target = target;
    // Render targets keep their pixels on the device only.
    const bool filled = image_width == width && image_height == height;
    // The image fills the block only if rounding left both sides unchanged. A 100 × 50 image in a
    // 128 × 64 block leaves a border, so that block is zeroed first.
    if (!target && !allocate_block(t, !filled)) {
        device_texture_free(t);
        return nullptr;
    }
    // Replaces the creation flags with the pool flag; from here on render_target records what kind
    // of texture it is.
    t->flags = target ? kDeviceTextureDefaultPool : kDeviceTextureManagedPool;
    return t;
}

// Sends a prepared texture to the device: at once unless textures are created on demand, where
// only one holding an image goes now. Null (the texture freed) when the device refuses it.
DeviceTexture* finish_texture(DeviceTexture* t, bool holds_image) {
    // Null passes through, so a failed prepare_texture can be handed straight in. With no display
    // device the texture is returned with its data but no device object.
    if (t == nullptr || !display_device_exists()) return t;
    const bool on_demand = g_graphics.settings.texture_create_on_demand;
    if (on_demand && !holds_image) return t;
    const bool ok = t->render_target ? create_render_target_objects(t) : SendBlock(t, t->pixel_block);
    // On demand, a refusal still returns the texture, which keeps its pixel block.
    if (!ok && !on_demand) {
        DebugConsole.Output("CreateTexture failed - %08x\n", 0x8876086cu);
        device_texture_free(t);
        return nullptr;
    }
    return t;
}

// Copies width × height pixels (rows width apart) into the pixel block, clipped to its size.
void copy_into_block(DeviceTexture* t, int width, int height, const void* pixels) {
    if (t->format == kDeviceFormatArgb4444) {
        const size_t bytes = size_t(width) * size_t(height) * 2;
        const size_t capacity = size_t(t->width) * size_t(t->height) * 2;
        std::memcpy(t->pixel_block, pixels, bytes < capacity ? bytes : capacity);
    } else {
        // Copies the overlap and leaves the rest of the block as it was. For a 100 × 50 image in a
        // 128 × 64 block, that is 50 rows of 400 bytes, placed 512 bytes apart.
        const int rows = height < t->height ? height : t->height;
        const int columns = width < t->width ? width : t->width;
        const auto* source = static_cast<const uint8_t*>(pixels);
        for (int y = 0; y < rows; ++y)
            std::memcpy(t->pixel_block + size_t(y) * size_t(t->width) * 4,
                        source + size_t(y) * size_t(width) * 4, size_t(columns) * 4);
    }
}

// A texture whose pixel block starts as the image, sent once.
DeviceTexture* texture_from_image(int width, int height, int format, const void* pixels) {
    DeviceTexture* t = prepare_texture(width, height, 1, 0, format, width, height);
    if (t == nullptr) return nullptr;
    copy_into_block(t, width, height, pixels);
    return finish_texture(t, true);
}
}  // namespace

DeviceTexture* device_texture_create(int width, int height, int mip_levels, uint32_t flags, int format) {
    // The image size of 0 × 0 asks for a zeroed block.
    return finish_texture(prepare_texture(width, height, mip_levels, flags, format, 0, 0), false);
}

// Builds the device object from what the texture holds, in order: file data, then the pixel block,
// then, for a render target, empty storage, as its pixels lived on the device only.
void SetupD3DTexture(DeviceTexture* t) {
    if (t == nullptr || !display_device_exists()) return;
    if (t->file_data != nullptr) {
        int w = 0, h = 0;
        const int raw = raw_block(t->file_data, t->file_data_length, &w, &h);
        if (raw >= 0) {
            // The pixels after the header were already put in device order when the texture was
            // made from the file data, so they go out unchanged.
            if (!SendBlock(t, t->file_data + kRawHeader))
                DebugConsole.Output("SetupD3DTexture failed - %08x\n", 0u);
            return;
        }
        bool png = false;
        uint32_t* pixels = DecodeImage(t->file_data, t->file_data_length, &w, &h, true, &png);
        if (pixels == nullptr) return;
        // Size and format follow what was just decoded, so that they agree with the pixels sent
        // below.
        t->width = w;
        t->height = h;
        t->format = kDeviceFormatArgb;
        if (!g_gpu_device.CreateTexture(t->gpu, w, h, pixels))
            DebugConsole.Output("SetupD3DTexture failed - %08x\n", 0u);
        release_decoded(pixels, png);
        return;
    }
    if (t->pixel_block != nullptr) {
        if (!SendBlock(t, t->pixel_block)) DebugConsole.Output("SetupD3DTexture failed - %08x\n", 0u);
        return;
    }
    if (t->render_target && !create_render_target_objects(t))
        DebugConsole.Output("CreateTexture failed - %08x\n", 0u);
}

void device_texture_ensure(DeviceTexture* t) {
    if (t != nullptr && t->gpu.gl_name == 0) SetupD3DTexture(t);
}

// Does nothing when textures are not created on demand, since they were sent at creation.
void device_texture_prefetch(DeviceTexture* t) {
    if (g_graphics.settings.texture_create_on_demand) device_texture_ensure(t);
}

DeviceTexture* device_texture_from_pixels(const uint32_t* pixels, int width, int height,
                                          DeviceImageInfo* info) {
    DeviceTexture* t = pixels != nullptr ? texture_from_image(width, height, kDeviceFormatArgb, pixels)
                                         : device_texture_create(width, height, 1, 0, kDeviceFormatArgb);
    if (t == nullptr) return nullptr;
    // Reports the texture's size after rounding, so a 100 × 50 image may give 128 × 64. The file
    // loader below reports the image's own size instead.
    if (info != nullptr) *info = DeviceImageInfo{t->width, t->height, 32, 1, kDeviceFormatArgb, -1};
    return t;
}

DeviceTexture* device_texture_from_file_data(const uint8_t* data, size_t length, DeviceImageInfo* info,
                                             int format) {
    DeviceImageInfo local;
    // A local record stands in for a missing one, so the later writes need no test.
    if (info == nullptr) info = &local;
    if (data == nullptr || length == 0) return nullptr;
    int w = 0, h = 0;
    if (length >= 4 && ReadU32(data) == kRawMagic) {
        const int raw = raw_block(data, length, &w, &h);
        if (raw < 0) return nullptr;
        // The block is converted in place to the device's byte order.
        auto* pixels = const_cast<uint8_t*>(data + kRawHeader);
        const size_t count = size_t(w) * size_t(h);
        // This writes into the caller's buffer despite the const pointer, so the memory must be
        // writable. Both conversions are their own inverse: converting the same buffer again would
        // undo the first.
        if (raw == 0)
            pixels_swap_red_blue(pixels, count);
        else
            reverse_nibbles(pixels, count);
        const int device_format = raw == 0 ? kDeviceFormatArgb : kDeviceFormatArgb4444;
        *info = DeviceImageInfo{w, h, raw == 0 ? 32 : 16, 1, device_format, -1};
        if (g_graphics.settings.texture_create_on_demand) {
            DeviceTexture* t = new_texture(w, h, device_format);
            // The texture only points at the caller's data. owns_file_data stays false, so
            // device_texture_free leaves that memory alone.
            t->file_data = data;
            t->file_data_length = length;
            t->flags = kDeviceTextureManagedPool;
            return t;
        }
        return texture_from_image(w, h, device_format, pixels);
    }
    if (g_graphics.settings.texture_create_on_demand) {
        if (is_png(data, length)) {
            // A PNG gives its size without a full decode. The other formats are decoded just to
            // learn the size, and their pixels are dropped until the texture is first needed.
            if (!png_read_size_from_memory(data, length, &w, &h, true)) {
                DebugConsole.Output("an error occured\n");
                return nullptr;
            }
        } else {
            bool png = false;
            uint32_t* pixels = DecodeImage(data, length, &w, &h, false, &png);
            if (pixels == nullptr) return nullptr;
            release_decoded(pixels, png);
        }
        DeviceTexture* t = new_texture(w, h, kDeviceFormatArgb);
        t->file_data = data;
        t->file_data_length = length;
        t->flags = kDeviceTextureManagedPool;
        *info = DeviceImageInfo{w, h, 32, 1, kDeviceFormatArgb, -1};
        return t;
    }
    // The requested format only reaches the info record; the texture itself is made as
    // kDeviceFormatArgb.
    const int info_format = format == kDeviceFormatFromFile ? kDeviceFormatArgb : format;
    // A PNG whose header reads and whose texture holds it whole goes straight into the pixel
    // block; the others (and a PNG that fails early, for the same reports) through the decoders.
    if (png_signature_ok(data, length) && png_read_size_from_memory(data, length, &w, &h, false) &&
        device_side(w, false) >= w && device_side(h, false) >= h) {
        // The block may be wider than the image, so the decoder is given the texture's row length:
        // for a 100-pixel row in a 128-pixel texture, 512 bytes.
        DeviceTexture* t = prepare_texture(w, h, 1, 0, kDeviceFormatArgb, w, h);
        if (t == nullptr) return nullptr;
        // Decoded red first, the device takes the block as it is; then it is turned to engine pixels.
        if (!png_read_into(data, length, t->pixel_block, size_t(t->width) * 4, w, h, true)) {
            device_texture_free(t);
            return nullptr;
        }
        *info = DeviceImageInfo{w, h, 32, 1, info_format, -1};
        if (display_device_exists() &&
            !g_gpu_device.CreateTexture(t->gpu, t->width, t->height, t->pixel_block, true)) {
            DebugConsole.Output("CreateTexture failed - %08x\n", 0x8876086cu);
            device_texture_free(t);
            return nullptr;
        }
        // Has to follow the upload, which reads the block red first. Later re-sends through
        // SendBlock expect engine order.
        pixels_swap_red_blue(t->pixel_block, size_t(t->width) * size_t(t->height));
        return t;
    }
    bool png = false;
    uint32_t* pixels = DecodeImage(data, length, &w, &h, false, &png);
    if (pixels == nullptr) return nullptr;
    *info = DeviceImageInfo{w, h, 32, 1, info_format, -1};
    // The pixels are copied into the texture's own block, so the decoder's buffer can be released
    // whether or not this succeeds.
    DeviceTexture* t = texture_from_image(w, h, kDeviceFormatArgb, pixels);
    release_decoded(pixels, png);
    return t;
}

bool device_texture_upload(DeviceTexture* t, int, int width, int height, const void* pixels) {
    if (t == nullptr || pixels == nullptr || t->pixel_block == nullptr || width < 1 || height < 1)
        return false;
    // The block is updated before the device is checked, so without a device the result is false
    // but the new pixels are kept.
    copy_into_block(t, width, height, pixels);
    if (!display_device_exists()) return false;
    return SendBlock(t, t->pixel_block);
}

bool device_texture_update_rect(DeviceTexture* t, int x, int y, int w, int h) {
    if (t == nullptr || t->pixel_block == nullptr) return false;
    // Nothing to send yet: when the device object is made, the whole block goes with it.
    if (t->gpu.gl_name == 0) return true;
    // The size shrinks by the part that is cut off before the origin moves to 0: x = -3 with w =
    // 10 becomes x = 0 with w = 7. A rectangle wholly outside counts as success.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > t->width) w = t->width - x;
    if (y + h > t->height) h = t->height - y;
    if (w <= 0 || h <= 0) return true;
    // The block holds 2 bytes a pixel and the device 4, so the whole texture is widened and sent
    // again.
    if (t->format == kDeviceFormatArgb4444) return SendBlock(t, t->pixel_block);
    const auto* block = reinterpret_cast<const uint32_t*>(t->pixel_block);
    return g_gpu_device.WriteTexturePixels(t->gpu, x, y, w, h,
                                           block + size_t(y) * size_t(t->width) + size_t(x), t->width);
}

// Drops the device objects but keeps the texture with its file data or pixel block, from which
// device_texture_ensure can rebuild it. Pixels drawn into a render target are not kept.
void device_texture_flush(DeviceTexture* t) {
    if (t == nullptr || !g_graphics.settings.texture_create_on_demand) return;
    if (batch_current_texture() == t) GraphicsFlush();
    render_target_forget_texture(t);
    release_device_objects(t);
}

void device_texture_free(DeviceTexture* t) {
    if (t == nullptr) return;
    // Queued vertices still use it: draw them while it exists.
    if (batch_current_texture() == t) GraphicsFlush();
    // A texture held on the render-target stack is refused and stays fully alive, because popping
    // the stack would bring it back into use.
    if (render_target_stack_holds(t)) {
        ShowRuntimeError("Cannot free this surface - call surface_reset_target before calling surface_free\n",
                         false);
        return;
    }
    render_target_unbind_texture(t);
    release_device_objects(t);
    if (t->owns_file_data) MemFree(const_cast<uint8_t*>(t->file_data));
    MemFree(t->pixel_block);
    // Must come before the delete, or the list would keep a dangling link.
    Unlink(t);
    delete t;
}

void device_texture_bind_stage(int stage, DeviceTexture* texture) {
    if (stage < 0 || stage > 8 || !display_device_exists()) return;
    if (texture == nullptr) {
        g_gpu_device.SetTexture(stage, nullptr);
        return;
    }
    if (g_graphics.settings.texture_create_on_demand) device_texture_ensure(texture);
    // A target that was drawn into is resolved before it is sampled.
    if ((texture->flags & kDeviceTextureDirtyTarget) != 0) device_texture_resolve_target(texture);
    // One last_bound value serves all stages. Binding A, A, B, A counts three changes when
    // something else was bound before; unbinding neither counts nor clears it.
    if (texture->gpu.gl_name != g_graphics.device_textures.last_bound) {
        ++g_graphics.device_textures.texture_changes;
        g_graphics.device_textures.last_bound = texture->gpu.gl_name;
    }
    // A texture that still has no device object is bound as null.
    g_gpu_device.SetTexture(stage, texture->gpu.gl_name != 0 ? &texture->gpu : nullptr);
}

void texture_stage_set_blending(bool on) {
    g_gpu_device.SetTextureModulate(on);
}

void device_texture_stage0_combine(bool modulate) {
    texture_stage_set_blending(modulate);
}

int device_texture_change_count() {
    return g_graphics.device_textures.texture_changes;
}

// last_bound is kept, so binding the same texture again right after a reset is not counted.
void device_texture_reset_change_count() {
    g_graphics.device_textures.texture_changes = 0;
}
