#pragma once
// Script texture handles: pointer-kind values holding a texture index (-1 for none) or the
// address of a texture-page entry. An address always compares greater than the number of
// texture records, which tells the two apart. Addresses keep their full width here.

#include <cstdint>

#include "engine/code/script_value.h"

struct TexturePageEntry;

// The handle a built-in argument holds: a pointer value as it is, a number truncated to int.
intptr_t arg_texture_handle(ScriptValue* args, int i);
void value_set_texture_handle(ScriptValue* value, intptr_t handle);
// The page entry a handle refers to; null for -1 or a texture index.
const TexturePageEntry* texture_handle_entry(intptr_t handle);

// Left, top, right, bottom texture coordinates, target x and y, and the source-to-full width and
// height ratios of an entry; 0, 0, 1, 1, 0, 0, 1, 1 for a handle that is no entry.
constexpr int kTextureUvCount = 8;
void texture_handle_uvs(intptr_t handle, double uvs[kTextureUvCount]);

struct DeviceTexture;
// The device texture a handle stands for; null for -1 or an empty texture table entry.
DeviceTexture* texture_handle_device(intptr_t handle);
