#pragma once
// The shader built-ins (group "Shaders.."), in the built-in calling shape. Errors are non-fatal
// reports ("Illegal shader handle", "Illegal array count", "Illegal argument type") after which
// the built-in returns its default result.

#include <cstdint>

#include "engine/code/script_value.h"

#define SHADER_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

SHADER_BUILTIN(shader_set);
SHADER_BUILTIN(shader_reset);
SHADER_BUILTIN(shader_current);
SHADER_BUILTIN(shader_is_compiled);
SHADER_BUILTIN(shaders_are_supported);
SHADER_BUILTIN(shader_get_uniform);
SHADER_BUILTIN(shader_get_sampler_index);
SHADER_BUILTIN(shader_set_uniform_i);
SHADER_BUILTIN(shader_set_uniform_f);
SHADER_BUILTIN(shader_set_uniform_i_array);
SHADER_BUILTIN(shader_set_uniform_f_array);
SHADER_BUILTIN(shader_set_uniform_matrix);
SHADER_BUILTIN(shader_set_uniform_matrix_array);
SHADER_BUILTIN(texture_set_stage);
SHADER_BUILTIN(texture_get_texel_width);
SHADER_BUILTIN(texture_get_texel_height);

#undef SHADER_BUILTIN

struct BuiltinContext;
void register_shader_functions(const BuiltinContext& builtins);
