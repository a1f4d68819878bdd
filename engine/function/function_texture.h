#pragma once
// The texture handle and UV built-ins (group "Graphic.."): handles of sprite frames,
// backgrounds and fonts, their texture coordinates, texture-record queries and sampler switches.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(sprite_get_texture);
BUILTIN_ROUTINE(sprite_get_uvs);
BUILTIN_ROUTINE(background_get_texture);
BUILTIN_ROUTINE(background_get_uvs);
BUILTIN_ROUTINE(font_get_texture);
BUILTIN_ROUTINE(font_get_uvs);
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
void register_texture_functions(const BuiltinContext& builtins);
