/*
 * Tells apart the two things a texture handle can hold, a table index or an entry address, and
 * resolves either to texture coordinates or to a device texture. The split is made in
 * texture_handle_entry alone, against the current texture count, and the other lookups go through
 * it.
 */
#include "engine/graphics/texture_handle.h"

#include "engine/code/argument_getters.h"
#include "engine/code/result_values.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"

// A pointer value is read straight from its field, which keeps its full width; other kinds go
// through the general getter.
intptr_t arg_texture_handle(ScriptValue* args, int i) {
    if (args[i].kind_of() == VALUE_PTR) return reinterpret_cast<intptr_t>(args[i].ptr);
    return arg_number_or_pointer(args, i);
}

void value_set_texture_handle(ScriptValue* value, intptr_t handle) {
    value_set_pointer(value, reinterpret_cast<void*>(handle));
}

const TexturePageEntry* texture_handle_entry(intptr_t handle) {
    // With 40 textures, -1 and 0 to 40 give null, and a larger value is read as an address.
    if (handle == -1 || handle <= intptr_t(GR_Texture_Count())) return nullptr;
    return reinterpret_cast<const TexturePageEntry*>(handle);
}

void texture_handle_uvs(intptr_t handle, double uvs[kTextureUvCount]) {
    static constexpr double kDefault[kTextureUvCount] = {0, 0, 1, 1, 0, 0, 1, 1};
    // The defaults go in first, so the early returns below still leave all eight values set.
    for (int i = 0; i < kTextureUvCount; ++i) uvs[i] = kDefault[i];
    const TexturePageEntry* e = texture_handle_entry(handle);
    if (e == nullptr) return;
    const TextureRecord* r = GR_Texture_GetRecord(e->texture);
    if (r == nullptr || r->texture == nullptr || r->texture->width <= 0 || r->texture->height <= 0) return;
    const float rw = float(1.0 / double(r->texture->width)), rh = float(1.0 / double(r->texture->height));
    uvs[0] = double(float(e->source_x) * rw);
    uvs[1] = double(float(e->source_y) * rh);
    uvs[2] = double(float(e->source_x + e->target_w) * rw);
    uvs[3] = double(float(e->source_y + e->target_h) * rh);
    uvs[4] = double(e->target_x);
    uvs[5] = double(e->target_y);
    // A stored width of 32 in a full width of 64 gives 0.5.
    uvs[6] = double(e->source_w) / double(e->bounding_w);
    uvs[7] = double(e->source_h) / double(e->bounding_h);
}

DeviceTexture* texture_handle_device(intptr_t handle) {
    if (handle == -1) return nullptr;
    const TexturePageEntry* entry = texture_handle_entry(handle);
    const int id = entry != nullptr ? entry->texture : int(handle);
    return GR_Texture_IsValid(id) ? GR_Texture_GetDevice(id) : nullptr;
}
