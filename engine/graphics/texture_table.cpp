/*
 * Keeps the table in g_graphics that maps integer ids to records of a texture's size, texel size
 * and device texture. The creating routines take a slot from GR_Texture_Alloc and then fill it, so
 * an id can be valid while its device texture is null. Freeing a texture marks its record unused
 * but keeps it for the next allocation, so an old id may later stand for another texture.
 * Releasing the table does not free device textures, which is why shutdown frees those first.
 */
#include "engine/graphics/texture_table.h"

#include "engine/base/memory_manager.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/image_limits.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/surface.h"

namespace {
constexpr const char* kTextureTableSource = "Files/Graphics/Graphics_Texture";

// Uses the device texture's size and not the record's, as the two may differ: a texture 256 wide
// gives 1/256 even if the record says 200. Without a texture or a positive size the result is 1,
// which avoids dividing by zero.
void set_texel(TextureRecord* r) {
    DeviceTexture* t = r->texture;
    r->texel_w = t != nullptr && t->width > 0 ? 1.0f / float(t->width) : 1.0f;
    r->texel_h = t != nullptr && t->height > 0 ? 1.0f / float(t->height) : 1.0f;
}

// Records hold 16-bit sides, so a side must not exceed 32767 to keep its value.
int16_t Side(int v) {
    return int16_t(v);
}
}  // namespace

// Reuses the lowest free slot before adding one. The record comes back reset and marked in use,
// with no device texture yet.
int GR_Texture_Alloc() {
    for (int i = 0; i < g_graphics.textures.count; ++i)
        if (!g_graphics.textures.table[i]->in_use) {
            *g_graphics.textures.table[i] = TextureRecord{nullptr, 0, 0, 1.0f, 1.0f, true};
            return i;
        }
    if (g_graphics.textures.count == g_graphics.textures.capacity) {
        // The added 16 lets an empty table grow at all; the capacity runs 0, 16, 40, 76.
        const int capacity = g_graphics.textures.capacity + g_graphics.textures.capacity / 2 + 16;
        void* grown = MemRealloc(g_graphics.textures.table, sizeof(TextureRecord*) * size_t(capacity),
                                 kTextureTableSource, __LINE__);
        if (grown == nullptr && g_graphics.textures.table == nullptr)
            grown = MemAlloc(sizeof(TextureRecord*) * size_t(capacity), kTextureTableSource, __LINE__, true);
        g_graphics.textures.table = static_cast<TextureRecord**>(grown);
        g_graphics.textures.capacity = capacity;
    }
    // Records are allocated one by one, so growing the table moves only the pointers to them, and
    // a TextureRecord pointer stays good across later allocations.
    auto* record =
        static_cast<TextureRecord*>(MemAlloc(sizeof(TextureRecord), kTextureTableSource, __LINE__, true));
    *record = TextureRecord{nullptr, 0, 0, 1.0f, 1.0f, true};
    g_graphics.textures.table[g_graphics.textures.count] = record;
    return g_graphics.textures.count++;
}

int GR_Texture_Create(int width, int height, bool render_target, bool depth, int) {
    const int id = GR_Texture_Alloc();
    TextureRecord* r = g_graphics.textures.table[id];
    // Depth counts only together with render_target.
    const uint32_t flags = render_target ? (depth ? 10u : 2u) : 0u;
    r->texture = device_texture_create(width, height, 1, flags, kDeviceFormatArgb);
    r->width = Side(width);
    r->height = Side(height);
    set_texel(r);
    return id;
}

int GR_Texture_Register(DeviceTexture* texture, int width, int height) {
    const int id = GR_Texture_Alloc();
    TextureRecord* r = g_graphics.textures.table[id];
    r->texture = texture;
    r->width = Side(width);
    r->height = Side(height);
    // Taken from the sizes passed in, not through set_texel, so the texture itself is not looked
    // at.
    r->texel_w = width > 0 ? 1.0f / float(width) : 1.0f;
    r->texel_h = height > 0 ? 1.0f / float(height) : 1.0f;
    return id;
}

// Drops the device texture without freeing it, unlike GR_Texture_Free; it stays with whoever
// registered it.
void GR_Texture_Unregister(int id) {
    if (!GR_Texture_IsValid(id)) return;
    g_graphics.textures.table[id]->texture = nullptr;
    g_graphics.textures.table[id]->in_use = false;
}

int GR_Texture_CreateFromData(int width, int height, const void* data, size_t length) {
    const int id = GR_Texture_Alloc();
    TextureRecord* r = g_graphics.textures.table[id];
    DeviceImageInfo info;
    // Data counts as raw pixels only when its length is exactly four bytes per pixel, so 16 by 16
    // needs 1024. Any other length is decoded as an image file.
    const bool raw = width > 0 && height > 0 && length == size_t(width) * size_t(height) * 4;
    r->texture = raw ? device_texture_from_pixels(static_cast<const uint32_t*>(data), width, height, &info)
                     : device_texture_from_file_data(static_cast<const uint8_t*>(data), length, &info,
                                                     kDeviceFormatArgb);
    r->width = Side(width);
    r->height = Side(height);
    set_texel(r);
    return id;
}

int GR_Texture_CreateFromChunkData(const uint8_t* data, size_t length) {
    const int id = GR_Texture_Alloc();
    TextureRecord* r = g_graphics.textures.table[id];
    DeviceImageInfo info;
    r->texture = device_texture_from_file_data(data, length, &info, kDeviceFormatArgb);
    // The info is used only when decoding gave a texture; otherwise the record has size zero,
    // though the id is still returned.
    r->width = Side(r->texture != nullptr ? info.width : 0);
    r->height = Side(r->texture != nullptr ? info.height : 0);
    set_texel(r);
    return id;
}

int GR_Texture_CreateFromBitmap(const CBitmap32* bitmap) {
    if (bitmap == nullptr) return -1;
    const auto [bytes, pixels] = bitmap->get_pixels();
    return GR_Texture_CreateFromData(bitmap->get_width(), bitmap->get_height(), pixels, bytes);
}

int GR_Texture_CreateFromAlpha(int width, int height, const uint8_t* coverage) {
    if (coverage == nullptr || !image_limits::size_acceptable(width, height)) return -1;
    const size_t count = size_t(width) * size_t(height);
    auto* pixels = static_cast<uint32_t*>(MemAlloc(count * 4, kTextureTableSource, __LINE__, false));
    if (pixels == nullptr) return -1;
    // Coverage becomes the alpha of a white texel, so 0x80 gives 0x80FFFFFF and the draw colour
    // alone decides the tint.
    for (size_t i = 0; i < count; ++i) pixels[i] = uint32_t(coverage[i]) << 24 | 0x00FFFFFF;
    const int id = GR_Texture_Alloc();
    TextureRecord* r = g_graphics.textures.table[id];
    DeviceImageInfo info;
    r->texture = device_texture_from_pixels(pixels, width, height, &info);
    MemFree(pixels);
    // Gives the slot back, so that -1 leaves no id in use.
    if (r->texture == nullptr) {
        r->in_use = false;
        return -1;
    }
    r->width = Side(width);
    r->height = Side(height);
    set_texel(r);
    return id;
}

void GR_Texture_Free(int id) {
    if (!GR_Texture_IsValid(id)) return;
    TextureRecord* r = g_graphics.textures.table[id];
    // A texture saved as a render target is refused (with a report) and stays in the table.
    const bool held = render_target_stack_holds(r->texture);
    // Whether the texture is held was asked before this call, because the pointer may not be
    // usable after it.
    device_texture_free(r->texture);
    if (held) return;
    r->texture = nullptr;
    r->in_use = false;
}

bool GR_Texture_IsValid(int id) {
    return id >= 0 && id < g_graphics.textures.count && g_graphics.textures.table[id]->in_use;
}

TextureRecord* GR_Texture_GetRecord(int id) {
    return GR_Texture_IsValid(id) ? g_graphics.textures.table[id] : nullptr;
}

DeviceTexture* GR_Texture_GetDevice(int id) {
    return GR_Texture_IsValid(id) ? g_graphics.textures.table[id]->texture : nullptr;
}

// Answers the share of the device texture in use and not a pixel count: a record 200 wide on a
// texture 256 wide gives 0.78125.
float GR_Texture_GetWidth(int id) {
    return GR_Texture_IsValid(id)
               ? g_graphics.textures.table[id]->texel_w * float(g_graphics.textures.table[id]->width)
               : 1.0f;
}

float GR_Texture_GetHeight(int id) {
    return GR_Texture_IsValid(id)
               ? g_graphics.textures.table[id]->texel_h * float(g_graphics.textures.table[id]->height)
               : 1.0f;
}

void GR_Texture_Preload(int id) {
    device_texture_ensure(GR_Texture_GetDevice(id));
}

// Residency priorities have no meaning on this device.
void GR_Texture_SetPriority(int, int) {}

void GR_Texture_FlushAll() {
    // Walks the device's own list and not the table, so textures without an id are reached too.
    for (DeviceTexture* t = device_texture_list(); t != nullptr; t = t->next) device_texture_flush(t);
}

void GR_Texture_FreeTable() {
    for (int i = 0; i < g_graphics.textures.count; ++i) MemFree(g_graphics.textures.table[i]);
    MemFree(g_graphics.textures.table);
    g_graphics.textures.table = nullptr;
    g_graphics.textures.count = g_graphics.textures.capacity = 0;
    g_graphics.textures.blank = -1;
}

void GR_Texture_ShutdownAll() {
    // Must come before the table goes, as the records hold the pointers to the device textures.
    for (int i = 0; i < g_graphics.textures.count; ++i) GR_Texture_Free(i);
    GR_Texture_FreeTable();
    surface_table_delete_records();
}

// Counts free slots too, so every id is below it; texture_handle_entry relies on that bound.
int GR_Texture_Count() {
    return g_graphics.textures.count;
}

// Does nothing while a blank texture exists. The length of 4 matches one pixel, so the data is
// read as raw; after a failure the id is -1 and a later call tries again.
void blank_texture_create() {
    if (GR_Texture_IsValid(g_graphics.textures.blank)) return;
    const uint32_t white = 0xFFFFFFFF;
    const int id = GR_Texture_CreateFromData(1, 1, &white, 4);
    g_graphics.textures.blank = GR_Texture_GetDevice(id) != nullptr ? id : -1;
}

void blank_texture_free() {
    if (g_graphics.textures.blank >= 0) GR_Texture_Free(g_graphics.textures.blank);
    g_graphics.textures.blank = -1;
}

int blank_texture_id() {
    return g_graphics.textures.blank;
}

DeviceTexture* blank_texture_device() {
    return GR_Texture_GetDevice(g_graphics.textures.blank);
}
