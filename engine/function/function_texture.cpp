// Texture handle and UV built-ins over the texture table, the page entries of sprites,

#include "engine/code/builtin_registrar.h"
// backgrounds and fonts, and the sampler state.
#include "engine/function/function_texture.h"

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/font/font_table.h"
#include "engine/function/function_draw_resource.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_global_scale.h"
#include "engine/graphics/texture_handle.h"
#include "engine/graphics/texture_table.h"
#include "engine/object/instance.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The sprite and frame of the first two arguments, reported when the sprite is missing.
CSprite* TextureSprite(CInstance* self, ScriptValue* args, int32_t* frame) {
    *frame = arg_int32(args, 1);
    // Below 0 the frame comes from the calling instance's image_index, made a whole number. When
    // there is no calling instance the negative frame is kept.
    if (*frame < 0 && self != nullptr) *frame = int32_t(float(floor_by_rounding(double(self->image_index))));
    CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    if (sprite == nullptr) ShowRuntimeError("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

// Returns null once the error is reported, so callers test the pointer and must not report again.
CBackground* TextureBackground(ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    if (Background_IsValid(index)) return Background_Get(index);
    ShowRuntimeError("Trying to get texture from non-existing background.", false);
    return nullptr;
}

CFontPV* TextureFont(ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    if (Font_IsValid(index)) return Font_Get(index);
    ShowRuntimeError("trying to get texture from non-existing font", false);
    return nullptr;
}

// Copies the UV record of a handle into a script array. The buffer holds kTextureUvCount values,
// so count must not be larger; a smaller count hands the script just the leading values.
void SetUvs(ScriptValue& result, intptr_t handle, int count) {
    double uvs[kTextureUvCount];
    texture_handle_uvs(handle, uvs);
    result_set_real_array(result, uvs, count);
}

// The texture index a handle holds; -1 (no texture) for a page-entry reference.
int HandleIndex(ScriptValue* args) {
    const intptr_t handle = arg_texture_handle(args, 0);
    // Handles are pointer-sized and hold either a small index or a page-entry reference. The range
    // test comes before the narrowing to int, which could otherwise cut a reference down to a
    // number that looks like a real index. With 10 textures, 7 stays 7 and a large address becomes
    // -1.
    return handle >= -1 && handle <= intptr_t(GR_Texture_Count()) ? int(handle) : -1;
}

}  // namespace

// There are three outcomes: a missing sprite is reported and the result left alone, a sprite that
// is not of kind 0 is reported with -1, and a kind 0 sprite gives the handle of the chosen frame.
BUILTIN_ROUTINE(sprite_get_texture) {
    int32_t frame = 0;
    const CSprite* s = TextureSprite(self, args, &frame);
    if (s == nullptr) return;
    if (s->kind != 0) {
        ShowRuntimeError(s->kind == 1 ? "sprite_get_texture: not supported for vector sprites"
                                      : "sprite_get_texture: not supported for skeleton based sprites",
                         false);
        result_set_real(result, -1);
        return;
    }
    value_set_texture_handle(&result, s->get_texture_handle(frame));
}

// Uses the same sprite and frame choice as sprite_get_texture, so both describe the same image.
// Neither error path writes a result.
BUILTIN_ROUTINE(sprite_get_uvs) {
    int32_t frame = 0;
    const CSprite* s = TextureSprite(self, args, &frame);
    if (s == nullptr) return;
    if (s->kind != 0) {
        ShowRuntimeError("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    SetUvs(result, s->get_texture_handle(frame), kTextureUvCount);
}

// When the background is missing, the helper has reported it and the result keeps its incoming
// value.
BUILTIN_ROUTINE(background_get_texture) {
    if (const CBackground* b = TextureBackground(args))
        value_set_texture_handle(&result, b->get_texture_handle());
}

BUILTIN_ROUTINE(background_get_uvs) {
    if (const CBackground* b = TextureBackground(args))
        SetUvs(result, b->get_texture_handle(), kTextureUvCount);
}

BUILTIN_ROUTINE(font_get_texture) {
    if (CFontPV* f = TextureFont(args)) value_set_texture_handle(&result, f->get_texture_handle());
}

// Hands out the first 4 values of the record, fewer than the sprite and background forms.
BUILTIN_ROUTINE(font_get_uvs) {
    if (CFontPV* f = TextureFont(args)) SetUvs(result, f->get_texture_handle(), 4);
}

// Passes the handle on whole and not through HandleIndex. A page-entry reference would become -1
// there, and its own UV values would be lost.
BUILTIN_ROUTINE(texture_get_uvs) {
    SetUvs(result, arg_texture_handle(args, 0), kTextureUvCount);
}

// Here and in the size, preload and priority routines the handle goes through HandleIndex. A
// page-entry reference is therefore treated as texture -1 and not as the page it lies on.
BUILTIN_ROUTINE(texture_exists) {
    result_set_real(result, GR_Texture_IsValid(HandleIndex(args)) ? 1 : 0);
}

BUILTIN_ROUTINE(texture_get_width) {
    result_set_real(result, double(GR_Texture_GetWidth(HandleIndex(args))));
}

BUILTIN_ROUTINE(texture_get_height) {
    result_set_real(result, double(GR_Texture_GetHeight(HandleIndex(args))));
}

BUILTIN_ROUTINE(texture_preload) {
    GR_Texture_Preload(HandleIndex(args));
}

// The priority is passed on without a range check here.
BUILTIN_ROUTINE(texture_set_priority) {
    GR_Texture_SetPriority(HandleIndex(args), arg_int32(args, 1));
}

BUILTIN_ROUTINE(texture_set_interpolation) {
    texture_set_interpolation_direct(arg_bool(args, 0));
}

// The _ext forms take a number first and the switch second, while the plain form has the switch as
// argument 0. Mind the shifted index when copying one from the other.
BUILTIN_ROUTINE(texture_set_interpolation_ext) {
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
    // A power of 2 shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5 is 4 and
    // fails. Zero would pass the bit test, so it is excluded by the first condition together with
    // the negatives.
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        runtime_error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    // Reached only with an accepted value; a refused one leaves the earlier scale in force.
    g_graphics.texture_global_scale = scale;
}

// Argument counts must match what the routines read. Those taking a handle or sampler number plus
// a setting have 2, and those with a single switch, handle or scale have 1.
void register_texture_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"sprite_get_texture", F_sprite_get_texture, 2},
        {"sprite_get_uvs", F_sprite_get_uvs, 2},
        {"background_get_texture", F_background_get_texture, 1},
        {"background_get_uvs", F_background_get_uvs, 1},
        {"font_get_texture", F_font_get_texture, 1},
        {"font_get_uvs", F_font_get_uvs, 1},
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
