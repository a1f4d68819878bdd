#pragma once
// The texture handle and UV built-ins (group "Graphic.."): handles of sprite frames,
// backgrounds and fonts, their texture coordinates, texture-record queries and sampler switches.

#include "engine/function/function_common.h"

#define TEXTURE_BUILTINS(X)                                                                                \
    X(sprite_get_texture)                                                                                  \
    X(sprite_get_uvs)                                                                                      \
    X(background_get_texture) X(background_get_uvs) X(font_get_texture) X(font_get_uvs) X(texture_get_uvs) \
        X(texture_exists) X(texture_get_width) X(texture_get_height) X(texture_preload)                    \
            X(texture_set_priority) X(texture_set_interpolation) X(texture_set_interpolation_ext)          \
                X(texture_set_repeat) X(texture_set_repeat_ext) X(texture_set_blending)                    \
                    X(texture_global_scale)

#define DECLARE_TEXTURE_BUILTIN(name) BUILTIN_ROUTINE(name);
TEXTURE_BUILTINS(DECLARE_TEXTURE_BUILTIN)
#undef DECLARE_TEXTURE_BUILTIN

void register_texture_functions();

// A one-row array of reals as a built-in's result.
void result_set_real_array(ScriptValue& result, const double* values, int count);
