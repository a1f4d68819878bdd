// Texture-record queries, UV records of texture handles and the sampler switches.
#include "engine/graphics/texture_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_global_scale.h"
#include "engine/graphics/texture_handle.h"
#include "engine/graphics/texture_table.h"

namespace {

// The texture index a handle holds; -1 (no texture) for a page-entry reference.
int handle_index(ScriptValue* args) {
    const intptr_t handle = arg_texture_handle(args, 0);
    // The comparison is done at full pointer width, before the cast. Narrowing first could cut a
    // page-entry reference down to a number that looks like a texture index.
    return handle >= -1 && handle <= intptr_t(GR_Texture_Count()) ? int(handle) : -1;
}

}  // namespace

// The whole record is fetched whatever count is, so count must not exceed kTextureUvCount.
void result_set_texture_uvs(ScriptValue& result, intptr_t handle, int count) {
    double uvs[kTextureUvCount];
    texture_handle_uvs(handle, uvs);
    result_set_real_array(result, uvs, count);
}

BUILTIN_ROUTINE(texture_get_uvs) {
    // Passes the handle itself, not handle_index, which would turn a page-entry reference into -1
    // and lose its UVs.
    result_set_texture_uvs(result, arg_texture_handle(args, 0), kTextureUvCount);
}

BUILTIN_ROUTINE(texture_exists) {
    // A page-entry reference reaches the check as -1, so it is answered as no texture; the size
    // queries below treat it the same way.
    result_set_real(result, GR_Texture_IsValid(handle_index(args)) ? 1 : 0);
}

BUILTIN_ROUTINE(texture_get_width) {
    result_set_real(result, double(GR_Texture_GetWidth(handle_index(args))));
}

BUILTIN_ROUTINE(texture_get_height) {
    result_set_real(result, double(GR_Texture_GetHeight(handle_index(args))));
}

BUILTIN_ROUTINE(texture_preload) {
    GR_Texture_Preload(handle_index(args));
}

BUILTIN_ROUTINE(texture_set_priority) {
    GR_Texture_SetPriority(handle_index(args), arg_int32(args, 1));
}

BUILTIN_ROUTINE(texture_set_interpolation) {
    texture_set_interpolation_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(texture_set_interpolation_ext) {
    // The sampler index comes first and the switch second, as in texture_set_repeat_ext.
    texture_set_interpolation_ext_direct(arg_int32(args, 0), arg_bool(args, 1));
}

BUILTIN_ROUTINE(texture_set_repeat) {
    texture_set_repeat_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(texture_set_repeat_ext) {
    texture_set_repeat_ext_direct(arg_int32(args, 0), arg_bool(args, 1));
}

BUILTIN_ROUTINE(texture_set_blending) {
    texture_set_blending_direct(arg_bool(args, 0));
}

BUILTIN_ROUTINE(texture_global_scale) {
    const int32_t scale = arg_int32(args, 0);
    // A power of two has a single bit set: 8 & 7 is 0 and passes, 6 & 5 is 4 and is refused. The
    // sign test must come first, because 0 would pass the bit test and the lowest int32 would
    // overflow in the subtraction.
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        runtime_error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    // Only stores the value; after a refused argument the previous scale stays in force.
    g_graphics.texture_global_scale = scale;
}

void register_texture_functions(const BuiltinContext& builtins) {
    // The counts must match what the routines read, so the _ext switches have 2 for their extra
    // leading index.
    static constexpr BuiltinEntry kEntries[] = {
        {"texture_get_uvs", F_texture_get_uvs, 1},
        {"texture_exists", F_texture_exists, 1},
        {"texture_get_width", F_texture_get_width, 1},
        {"texture_get_height", F_texture_get_height, 1},
        {"texture_preload", F_texture_preload, 1},
        {"texture_set_priority", F_texture_set_priority, 2},
        {"texture_set_interpolation", F_texture_set_interpolation, 1},
        {"texture_set_interpolation_ext", F_texture_set_interpolation_ext, 2},
        {"texture_set_repeat", F_texture_set_repeat, 1},
        {"texture_set_repeat_ext", F_texture_set_repeat_ext, 2},
        {"texture_set_blending", F_texture_set_blending, 1},
        {"texture_global_scale", F_texture_global_scale, 1},
    };
    add_builtins(builtins, kEntries);
}
