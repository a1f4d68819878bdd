#include "engine/graphics/device_texture.h"

#include "engine/graphics/display_device.h"

void device_texture_bind_stage(int stage, DeviceTexture* texture) {
    if (stage < 0 || stage > 8 || !display_device_exists()) return;
    g_gpu_device.SetTexture(stage, texture != nullptr ? &texture->gpu : nullptr);
}

void device_texture_stage0_combine(bool modulate) {
    g_gpu_device.SetTextureModulate(modulate);
}
