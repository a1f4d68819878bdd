// The texture handles and UV records of sprite frames, backgrounds and fonts.
#include "engine/function/function_resource_texture.h"

#include "engine/background/background_table.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/font/font_table.h"
#include "engine/function/function_draw_resource.h"
#include "engine/graphics/texture_builtins.h"
#include "engine/graphics/texture_handle.h"
#include "engine/object/instance.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The sprite and frame of the first two arguments, reported when the sprite is missing.
CSprite* texture_sprite(CInstance* self, ScriptValue* args, int32_t* frame) {
    *frame = arg_int32(args, 1);
    // A negative frame stands for the calling instance's own image_index, brought to a whole
    // number. Without an instance it stays negative and is passed on as it is.
    if (*frame < 0 && self != nullptr)
        *frame = int32_t(float(floor_by_rounding(double(self->image_index()))));
    // The frame has already been stored when this lookup fails, so callers must test the returned
    // pointer and not the frame.
    CSprite* sprite = Sprite_Get(arg_int32(args, 0));
    if (sprite == nullptr) ShowRuntimeError("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

// The index is checked before the table is read. Null means the error is already reported, and
// both callers then leave the result untouched.
CBackground* texture_background(ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    if (Background_IsValid(index)) return Background_Get(index);
    ShowRuntimeError("Trying to get texture from non-existing background.", false);
    return nullptr;
}

// Follows the same contract as texture_background: null after a report, and no result written by
// the callers.
CFontPV* texture_font(ScriptValue* args) {
    const int32_t index = arg_int32(args, 0);
    if (Font_IsValid(index)) return Font_Get(index);
    ShowRuntimeError("trying to get texture from non-existing font", false);
    return nullptr;
}

}  // namespace

// A missing sprite returns without touching the result, while a sprite of an unsupported kind sets
// it to -1. Only kind 0 goes on to ask for a frame's handle.
BUILTIN_ROUTINE(sprite_get_texture) {
    int32_t frame = 0;
    const CSprite* s = texture_sprite(self, args, &frame);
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

// The UV values are found through the same frame handle that sprite_get_texture returns. Both
// early exits leave the result as it came in.
BUILTIN_ROUTINE(sprite_get_uvs) {
    int32_t frame = 0;
    const CSprite* s = texture_sprite(self, args, &frame);
    if (s == nullptr) return;
    if (s->kind != 0) {
        ShowRuntimeError("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    result_set_texture_uvs(result, s->get_texture_handle(frame), kTextureUvCount);
}

BUILTIN_ROUTINE(background_get_texture) {
    if (const CBackground* b = texture_background(args))
        value_set_texture_handle(&result, b->get_texture_handle());
}

BUILTIN_ROUTINE(background_get_uvs) {
    if (const CBackground* b = texture_background(args))
        result_set_texture_uvs(result, b->get_texture_handle(), kTextureUvCount);
}

BUILTIN_ROUTINE(font_get_texture) {
    if (CFontPV* f = texture_font(args)) value_set_texture_handle(&result, f->get_texture_handle());
}

// Asks for 4 values, where the sprite and background forms ask for kTextureUvCount.
BUILTIN_ROUTINE(font_get_uvs) {
    if (CFontPV* f = texture_font(args)) result_set_texture_uvs(result, f->get_texture_handle(), 4);
}
// The number in each row is the argument count. It must cover the highest index the routine reads:
// the sprite forms read arguments 0 and 1, so they need 2.
void register_resource_texture_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"sprite_get_texture", F_sprite_get_texture, 2},
        {"sprite_get_uvs", F_sprite_get_uvs, 2},
        {"background_get_texture", F_background_get_texture, 1},
        {"background_get_uvs", F_background_get_uvs, 1},
        {"font_get_texture", F_font_get_texture, 1},
        {"font_get_uvs", F_font_get_uvs, 1},
    };
    add_builtins(builtins, kEntries);
}
