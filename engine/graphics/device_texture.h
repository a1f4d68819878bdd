#pragma once
// Device textures: one device image (and, for render targets, its depth-stencil buffer) with the
// data it was made from, so that it can be created on the device late (textures created on
// demand) and re-uploaded. All device textures are linked in one list, newest first.

#include <cstddef>
#include <cstdint>

#include "platform/gpu/gpu_device.h"

// Device formats: 0 take it from the image file, 1..5 DXT1..DXT5, 6 A8R8G8B8, 7 D32, 8 D24S8,
// 9 R16F, 10 R32F, 11 A4R4G4B4 (2 bytes a pixel). This device stores every colour texture as
// 8-bit BGRA; 4-4-4-4 pixels are widened when they are sent.
constexpr int kDeviceFormatFromFile = 0;
constexpr int kDeviceFormatArgb = 6;
constexpr int kDeviceFormatArgb4444 = 11;

// Flags.
constexpr uint32_t kDeviceTextureDirtyTarget = 1u << 0;   // drawn into, not yet resolved
constexpr uint32_t kDeviceTextureRenderTarget = 1u << 1;  // creation flag
constexpr uint32_t kDeviceTextureDefaultPool = 1u << 16;
constexpr uint32_t kDeviceTextureManagedPool = 1u << 17;

struct DeviceTexture {
    int format = kDeviceFormatArgb;
    int width = 0, height = 0;  // size on the device
    int mip_levels = 1;
    uint32_t flags = 0;
    bool render_target = false;
    GpuTexture gpu;                  // the device object; gl_name 0 until created
    GpuDepthStencil depth;           // render targets only
    uint8_t* pixel_block = nullptr;  // width × height × bytes per pixel, kept for re-upload
    const uint8_t* file_data = nullptr;
    size_t file_data_length = 0;
    bool owns_file_data = false;
    DeviceTexture* next = nullptr;
};

// What a creation learnt of the image: size, bits per pixel (32 or 16), mip levels, format.
struct DeviceImageInfo {
    int width = 0, height = 0, bits = 32, mip_levels = 1, format = kDeviceFormatArgb, unused = -1;
};

// Head of the list of all device textures.
DeviceTexture* device_texture_list();

// Sides are rounded up to powers of two (capped at the device maximum) unless textures are created
// on demand or it is a render target. Null when the device refuses it.
DeviceTexture* device_texture_create(int width, int height, int mip_levels, uint32_t flags, int format);
DeviceTexture* device_texture_from_pixels(const uint32_t* pixels, int width, int height,
                                          DeviceImageInfo* info);
// TXTR image data: a "RAW " block or an image file (PNG, JPEG or GIF). The data must stay alive as
// long as the texture when textures are created on demand.
DeviceTexture* device_texture_from_file_data(const uint8_t* data, size_t length, DeviceImageInfo* info,
                                             int format);
// Copies width × height pixels (rows width apart) into the pixel block and sends it to the device.
bool device_texture_upload(DeviceTexture* texture, int level, int width, int height, const void* pixels);
// Re-sends a rectangle of the pixel block.
bool device_texture_update_rect(DeviceTexture* texture, int x, int y, int width, int height);
void SetupD3DTexture(DeviceTexture* texture);
void device_texture_ensure(DeviceTexture* texture);
void device_texture_prefetch(DeviceTexture* texture);
void device_texture_flush(DeviceTexture* texture);
void device_texture_free(DeviceTexture* texture);
// Stages above 8 and a missing device do nothing; null unbinds.
void device_texture_bind_stage(int stage, DeviceTexture* texture);
int device_texture_max_size();
// Stage-0 combine: texture × vertex colour (true) or texture alone (false).
void texture_stage_set_blending(bool on);
void device_texture_stage0_combine(bool modulate);
// Texture changes counted for the debug overlay since the last reset.
int device_texture_change_count();
void device_texture_reset_change_count();
