#pragma once
// Texture handles as resources hand them out: -1 none, a texture id, or the address of a texture
// page entry (always above 16384).

#include <cstdint>

struct DeviceTexture;

// The device texture a handle stands for; null for -1 or an empty texture table entry.
DeviceTexture* texture_handle_device(intptr_t handle);
