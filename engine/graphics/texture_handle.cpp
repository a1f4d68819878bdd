#include "engine/graphics/texture_handle.h"

#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"

DeviceTexture* texture_handle_device(intptr_t handle) {
    if (handle == -1) return nullptr;
    const int id = handle > 16384 ? reinterpret_cast<const TexturePageEntry*>(handle)->texture : int(handle);
    return GR_Texture_IsValid(id) ? GR_Texture_GetDevice(id) : nullptr;
}
