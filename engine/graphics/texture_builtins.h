#pragma once
// The texture built-ins (group "Graphic.."): texture-record queries, the UV record of a texture
// handle, priorities and preloads, the sampler switches and the global texture scale.

#include <cstdint>

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(texture_get_uvs);
BUILTIN_ROUTINE(texture_exists);
BUILTIN_ROUTINE(texture_get_width);
BUILTIN_ROUTINE(texture_get_height);
BUILTIN_ROUTINE(texture_preload);
BUILTIN_ROUTINE(texture_set_priority);
BUILTIN_ROUTINE(texture_set_interpolation);
BUILTIN_ROUTINE(texture_set_interpolation_ext);
BUILTIN_ROUTINE(texture_set_repeat);
BUILTIN_ROUTINE(texture_set_repeat_ext);
BUILTIN_ROUTINE(texture_set_blending);
BUILTIN_ROUTINE(texture_global_scale);

struct BuiltinContext;
// Adds the texture built-ins; in the "Graphic.." group right after the resources' texture handles.
void register_texture_functions(const BuiltinContext& builtins);

// The first count values of a handle's UV record as a one-row array.
void result_set_texture_uvs(ScriptValue& result, intptr_t handle, int count);
