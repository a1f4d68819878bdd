#pragma once
// The texture table: integer texture ids that sprites, backgrounds, fonts, surfaces and
// texture-page entries use, each with the image's size and its texel size. Ids are indices; the
// table only grows and a freed record is reused by the next creation.

#include <cstddef>
#include <cstdint>

struct DeviceTexture;
class CBitmap32;

struct TextureRecord {
    DeviceTexture* texture;
    int16_t width, height;   // the image's size
    float texel_w, texel_h;  // 1 / device size, 1.0 without a device texture
    bool in_use;
};

int GR_Texture_Alloc();
// Surface format kinds: 1 and 2 ask for other target formats, which this device does not offer;
// every kind gives 8-bit ARGB.
int GR_Texture_Create(int width, int height, bool render_target, bool depth, int format_kind);
// A table slot for a device texture that someone else owns; GR_Texture_Unregister gives the slot
// back without freeing the texture.
int GR_Texture_Register(DeviceTexture* texture, int width, int height);
void GR_Texture_Unregister(int id);
// Raw 32-bit pixels when length = width × height × 4, otherwise encoded image data.
int GR_Texture_CreateFromData(int width, int height, const void* data, size_t length);
// TXTR image data (a "RAW " block or PNG/JPEG/GIF bytes); the size comes from the image. The data
// must outlive the texture when textures are created on demand.
int GR_Texture_CreateFromChunkData(const uint8_t* data, size_t length);
int GR_Texture_CreateFromBitmap(const CBitmap32* bitmap);
// A white image whose alpha is the coverage byte.
int GR_Texture_CreateFromAlpha(int width, int height, const uint8_t* coverage);
void GR_Texture_Free(int id);
bool GR_Texture_IsValid(int id);
TextureRecord* GR_Texture_GetRecord(int id);
DeviceTexture* GR_Texture_GetDevice(int id);
// The used fraction of the device texture; 1.0 for an invalid id.
float GR_Texture_GetWidth(int id);
float GR_Texture_GetHeight(int id);
void GR_Texture_Preload(int id);
void GR_Texture_SetPriority(int id, int priority);
void GR_Texture_FlushAll();
void GR_Texture_FreeTable();
void GR_Texture_ShutdownAll();
int GR_Texture_Count();

// The 1x1 white texture 2-D primitives draw with; made at graphics start-up.
void blank_texture_create();
void blank_texture_free();
int blank_texture_id();
DeviceTexture* blank_texture_device();
