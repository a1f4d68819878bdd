#pragma once
// Device textures as far as drawing needs them so far: the device image and binding to a stage.

#include "platform/gpu/gpu_device.h"

struct DeviceTexture {
    GpuTexture gpu;
};

// Stages above 8 and a missing device do nothing; null unbinds.
void device_texture_bind_stage(int stage, DeviceTexture* texture);
// Stage-0 combine: texture x vertex colour (true) or texture alone (false).
void device_texture_stage0_combine(bool modulate);
