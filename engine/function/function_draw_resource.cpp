// Sprite, vector-shape, background and text drawing built-ins: argument unpacking, the resource

#include "engine/code/builtin_registrar.h"
// checks and their reports; the drawing itself is the sprite, background and text workers'.
#include "engine/function/function_draw_resource.h"

#include <cstring>

#include "engine/background/background_table.h"
#include "engine/base/memory_manager.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/value_text.h"
#include "engine/data/game_header.h"
#include "engine/font/graphics_text.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/object/instance.h"
#include "engine/skeleton/skeleton_sprite.h"
#include "engine/sprite/sprite_draw.h"
#include "engine/sprite/sprite_table.h"

namespace {

// The source label passed to MemAlloc together with the line number when measured_copy allocates.
const char* const kSourceFile = "Files/Function/Function_Graphics";
// The colour used by built-ins that have no colour argument of their own. The value fits in a
// signed 32-bit integer, so the int32_t(kWhite) casts below keep it unchanged at 16777215.
constexpr uint32_t kWhite = 0xFFFFFF;

// One wording for all built-ins that take a sprite index, so a missing sprite reads the same
// whichever of them was called. The *_direct sprite functions that take an index do not use it:
// they skip a missing sprite silently.
void report_missing_sprite() {
    ShowRuntimeError("Trying to draw non-existing sprite.", false);
}

// The sprite of the first argument when it is a bitmap sprite; otherwise the built-in's own
// message for vector or skeleton sprites, and null.
CSprite* bitmap_sprite_only(CSprite* sprite, const char* name) {
    // Null passes straight through because sprite_frame_from_args has already reported the missing
    // sprite; a second message here would report one mistake twice. Kind 0 is the only kind let
    // through.
    if (sprite == nullptr || sprite->kind == 0) return sprite;
    char message[128];
    // Kind 1 is named as a vector sprite and every other non-zero kind as a skeleton sprite, so a
    // new kind would need its own wording here. snprintf cuts the text to the buffer, so a long
    // built-in name shortens the message instead of overrunning it.
    std::snprintf(message, sizeof message, "%s: not supported for %s", name,
                  sprite->kind == 1 ? "vector sprites" : "skeleton based sprites");
    ShowRuntimeError(message, false);
    // Callers treat null as "already reported" and simply draw nothing.
    return nullptr;
}

// Fills all four outputs with the current view area, which the tiled sprite and tiled background
// built-ins hand on as the region to cover. Both families go through here, so a change of region
// affects them alike.
void tiled_area(float* x, float* y, float* w, float* h) {
    view_area_get(x, y, w, h);
}

// The background of the first argument, or in layer mode the sprite of that index (frame 0).
bool background_or_sprite(ScriptValue* args, CBackground** background, CSprite** sprite) {
    // The same index is looked up in a different table depending on the mode, so it names a sprite
    // in layer mode and a background otherwise. Both outputs are cleared first, which means that
    // on success exactly one of them is set. Callers rely on this: they test only the sprite and
    // use the background without a further check when the sprite is null.
    const int32_t index = arg_int32(args, 0);
    *background = nullptr;
    *sprite = nullptr;
    if (GameHeader().layer_mode)
        *sprite = Sprite_Get(index);
    else
        *background = Background_Get(index);
    // The message speaks of a background in both modes, since the script called a background
    // built-in. On false the caller must return without touching either pointer.
    if (*background == nullptr && *sprite == nullptr) {
        ShowRuntimeError("Trying to draw non-existing background.", false);
        return false;
    }
    return true;
}

// The third argument as a new text; freed by the caller with MemFree.
char* text_argument(ScriptValue* args) {
    // The whole script value is converted here, unlike the measuring built-ins, which fetch their
    // text through arg_string. Index 2 is fixed because every draw_text form starts with x, y and
    // the text.
    return math_value_to_new_text(&args[2]);
}

// Copy of a string argument for the measuring workers.
char* measured_copy(ScriptValue* args) {
    // Null when there is no string or no memory. Otherwise the caller owns the copy and must
    // release it with MemFree, as measure_text does. A copy is needed because the measuring
    // callbacks take a writable char*, while arg_string gives a const one.
    const char* text = arg_string(args, 0);
    if (text == nullptr) return nullptr;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(length + 1, kSourceFile, __LINE__, false));
    // Copying length + 1 bytes brings the terminating zero along.
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

// Floor without a library call: round to the nearest integer, then step down if that went above x.
// For 2.7 the rounding gives 3, which is greater than 2.7, so the result is 2; for 2.3 it gives 2,
// which stays. For -0.5 it gives 0, which is greater than -0.5, so the result is -1.
double floor_by_rounding(double x) {
    // This is 2 to the power 52, from where neighbouring doubles are a whole 1 apart. It takes the
    // sign of x so that the sum moves away from zero; adding the positive constant to a negative x
    // would land just below 2^52, where halves still exist and the fraction could survive.
    const double two52 = x < 0 ? -4503599627370496.0 : 4503599627370496.0;
    double r = x;
    // Values at or beyond 2^52 in size have no fraction and are left alone, as are infinities. NaN
    // fails both comparisons and comes back unchanged.
    if (r < 4503599627370496.0 && r > -4503599627370496.0) {
        // The add and the subtract must stay two separate double operations in this order. If they
        // were simplified algebraically, as relaxed floating-point settings allow, r would just
        // equal x and no rounding would take place.
        r = (r + two52) - two52;  // rounds to the nearest integer
    }
    // Rounding to nearest can overshoot by less than one, so a single step down is enough.
    if (r > x) r -= 1.0;
    return r;
}

// Common start of the sprite built-ins: argument 0 is the sprite index and argument 1 the frame.
// Null means the missing sprite has been reported and the caller should do nothing. The frame is
// written even then, so it must only be used together with a non-null sprite.
CSprite* sprite_frame_from_args(CInstance* self, ScriptValue* args, int32_t* frame) {
    *frame = arg_int32(args, 1);
    // A negative frame asks for the instance's current animation frame: with image_index 3.9, a
    // script passing -1 draws frame 3. Without an instance the negative number is passed on as it
    // is.
    if (*frame < 0 && self != nullptr)
        *frame = int32_t(float(floor_by_rounding(double(self->image_index()))));
    const int32_t index = arg_int32(args, 0);
    // The check comes before the lookup so that a bad index leads to a script error and not to a
    // draw call.
    if (!Sprite_IsValid(index)) {
        report_missing_sprite();
        return nullptr;
    }
    return Sprite_Get(index);
}

// Draws the instance with its own sprite, position, scale, angle, blend and alpha. A null instance
// is ignored without a message, whereas an instance whose sprite cannot be found is reported.
void draw_self_direct(CInstance* instance) {
    if (instance == nullptr) return;
    const CSprite* sprite = Sprite_Get(instance->sprite_index());
    if (sprite == nullptr) {
        report_missing_sprite();
        return;
    }
    const int32_t frame = int32_t(float(floor_by_rounding(double(instance->image_index()))));
    // This has to be a named local: it lives until the function ends and so covers the SpriteDraw
    // call below. As an unnamed temporary it would be gone before the drawing starts.
    const CurrentSkeletonScope skeleton(instance);
    SpriteDraw(*sprite, frame, instance->x(), instance->y(), instance->image_xscale(),
               instance->image_yscale(), instance->image_angle(), int32_t(instance->image_blend()),
               instance->image_alpha());
}

namespace {

// The frame rule for the *_direct functions: a negative frame means the instance's current one.
// The cast cuts toward zero, so 3.9 gives 3 as in sprite_frame_from_args, but -0.5 gives 0 here,
// where the floor used there gives -1.
int32_t direct_frame(CInstance* instance, int32_t frame) {
    return frame < 0 && instance != nullptr ? int32_t(instance->image_index()) : frame;
}

}  // namespace

// For callers that already hold plain values instead of script arguments. An index without a
// sprite draws nothing and raises no error, unlike the draw_sprite built-in.
void draw_sprite_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y) {
    if (const CSprite* s = Sprite_Get(sprite)) SpriteDrawSimple(*s, direct_frame(instance, frame), x, y);
}

// Handles the frame and a missing sprite like draw_sprite_direct.
void draw_sprite_ext_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y,
                            float xscale, float yscale, float angle, int32_t colour, float alpha) {
    if (const CSprite* s = Sprite_Get(sprite))
        SpriteDraw(*s, direct_frame(instance, frame), x, y, xscale, yscale, angle, colour, alpha);
}

// Sprites.

BUILTIN_ROUTINE(draw_self) {
    draw_self_direct(self);
}

// The arguments from index 2 on are read only once the sprite is known to exist. The other
// built-ins that use sprite_frame_from_args follow the same pattern.
BUILTIN_ROUTINE(draw_sprite) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame))
        SpriteDrawSimple(*s, frame, arg_float(args, 2), arg_float(args, 3));
}

BUILTIN_ROUTINE(draw_sprite_ext) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame))
        SpriteDraw(*s, frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                   arg_float(args, 6), arg_int32(args, 7), arg_float(args, 8));
}

// The short form supplies white and the current drawing alpha; the _ext form below reads both from
// arguments 6 and 7 instead. The other short and _ext pairs for parts and tiles differ in the same
// way.
BUILTIN_ROUTINE(draw_sprite_stretched) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame))
        s->draw_stretched_ext(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
                              arg_float(args, 5), int32_t(kWhite), draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_sprite_stretched_ext) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame))
        s->draw_stretched_ext(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
                              arg_float(args, 5), arg_int32(args, 6), arg_float(args, 7));
}

// The calls are nested so that either failure ends in null after exactly one message: a missing
// sprite is reported by the inner call, a wrong kind by the outer one. The two literal ones are
// the x and y scale, which the _ext form takes from arguments 8 and 9.
BUILTIN_ROUTINE(draw_sprite_part) {
    int32_t frame = 0;
    if (CSprite* s = bitmap_sprite_only(sprite_frame_from_args(self, args, &frame), "draw_sprite_part"))
        s->draw_part_ext(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
                         arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), 1, 1, int32_t(kWhite),
                         draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_sprite_part_ext) {
    int32_t frame = 0;
    if (CSprite* s = bitmap_sprite_only(sprite_frame_from_args(self, args, &frame), "draw_sprite_part_ext"))
        s->draw_part_ext(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
                         arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                         arg_float(args, 9), arg_int32(args, 10), arg_float(args, 11));
}

// Nine floats from index 2 to 10, then four colours from 11 to 14, then alpha at 15.
// draw_background_general has the same list one index lower, as it takes no frame.
BUILTIN_ROUTINE(draw_sprite_general) {
    int32_t frame = 0;
    if (CSprite* s = bitmap_sprite_only(sprite_frame_from_args(self, args, &frame), "draw_sprite_general"))
        s->draw_general(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                        arg_float(args, 6), arg_float(args, 7), arg_float(args, 8), arg_float(args, 9),
                        arg_float(args, 10), arg_int32(args, 11), arg_int32(args, 12), arg_int32(args, 13),
                        arg_int32(args, 14), arg_float(args, 15));
}

// The scale is fixed at 1 and the two true flags are passed in both tiled forms, with the view
// area as the region.
BUILTIN_ROUTINE(draw_sprite_tiled) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame)) {
        float ax, ay, aw, ah;
        tiled_area(&ax, &ay, &aw, &ah);
        s->draw_tiled_ext(frame, arg_float(args, 2), arg_float(args, 3), 1, 1, true, true, ax, ay, aw, ah,
                          int32_t(kWhite), draw_get_alpha_direct());
    }
}

BUILTIN_ROUTINE(draw_sprite_tiled_ext) {
    int32_t frame = 0;
    if (CSprite* s = sprite_frame_from_args(self, args, &frame)) {
        float ax, ay, aw, ah;
        tiled_area(&ax, &ay, &aw, &ah);
        s->draw_tiled_ext(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
                          arg_float(args, 5), true, true, ax, ay, aw, ah, arg_int32(args, 6),
                          arg_float(args, 7));
    }
}

// Does its own lookup instead of using sprite_frame_from_args, so a negative frame is not replaced
// by the instance's current one but passed on as given.
BUILTIN_ROUTINE(draw_sprite_pos) {
    const int32_t frame = arg_int32(args, 1);
    CSprite* s = Sprite_Get(arg_int32(args, 0));
    if (s == nullptr) {
        report_missing_sprite();
        return;
    }
    // The sprite is known to exist at this point, so null can only mean that its kind was refused
    // and the message already shown.
    if ((s = bitmap_sprite_only(s, "draw_sprite_pos")) == nullptr) return;
    s->draw_pos(frame, arg_float(args, 2), arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                arg_float(args, 6), arg_float(args, 7), arg_float(args, 8), arg_float(args, 9), -1,
                arg_float(args, 10));
}

// Vector-sprite shapes: a sprite without vector data has no shapes.

BUILTIN_ROUTINE(collision_shape) {
    const CSprite* s = Sprite_Get(arg_int32(args, 0));
    if (s == nullptr) {
        report_missing_sprite();
        return;
    }
    result_set_bool(result, s->collision_shape(arg_int32(args, 1), arg_float(args, 2), arg_float(args, 3),
                                               arg_float(args, 4), arg_float(args, 5), arg_float(args, 6),
                                               arg_float(args, 7), arg_float(args, 8)));
}

BUILTIN_ROUTINE(draw_shape) {
    const CSprite* s = Sprite_Get(arg_int32(args, 0));
    if (s == nullptr) {
        report_missing_sprite();
        return;
    }
    s->draw_shape(arg_int32(args, 1), arg_int32(args, 2), arg_int32(args, 3), arg_float(args, 4),
                  arg_float(args, 5), arg_float(args, 6), arg_float(args, 7), arg_float(args, 8),
                  arg_int32(args, 9), arg_int32(args, 10), arg_float(args, 11));
}

BUILTIN_ROUTINE(draw_shape_string) {
    const CSprite* s = Sprite_Get(arg_int32(args, 0));
    if (s == nullptr) {
        report_missing_sprite();
        return;
    }
    s->draw_shape_string(arg_string(args, 2));
}

// Backgrounds.

BUILTIN_ROUTINE(draw_background) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    const float x = arg_float(args, 1), y = arg_float(args, 2);
    if (s != nullptr)
        SpriteDrawSimple(*s, 0, x, y);
    else
        b->draw(x, y);
}

BUILTIN_ROUTINE(draw_background_ext) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    const float x = arg_float(args, 1), y = arg_float(args, 2), xs = arg_float(args, 3),
                ys = arg_float(args, 4), rot = arg_float(args, 5), alpha = arg_float(args, 7);
    // Kept signed for the sprite call and converted to unsigned for the background call; the
    // conversion keeps the same 32 bits, so both branches get the same colour.
    const int32_t colour = arg_int32(args, 6);
    if (s != nullptr)
        SpriteDraw(*s, 0, x, y, xs, ys, rot, colour, alpha);
    else
        b->draw_ext(x, y, xs, ys, rot, uint32_t(colour), alpha);
}

namespace {

// Shared by the short and _ext forms, which differ only in where colour and alpha come from.
// Position and size are always arguments 1 to 4.
void background_stretched(ScriptValue* args, int32_t colour, float alpha) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    const float x = arg_float(args, 1), y = arg_float(args, 2), w = arg_float(args, 3),
                h = arg_float(args, 4);
    if (s != nullptr)
        s->draw_stretched_ext(0, x, y, w, h, colour, alpha);
    else
        b->draw_stretched_ext(x, y, w, h, uint32_t(colour), alpha);
}

// The source rectangle is arguments 1 to 4 and the destination 5 and 6. Scale, colour and alpha
// come from the caller because only the _ext form has arguments for them.
void background_part(ScriptValue* args, float xscale, float yscale, int32_t colour, float alpha) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    const float left = arg_float(args, 1), top = arg_float(args, 2), w = arg_float(args, 3),
                h = arg_float(args, 4), x = arg_float(args, 5), y = arg_float(args, 6);
    if (s != nullptr)
        s->draw_part_ext(0, left, top, w, h, x, y, xscale, yscale, colour, alpha);
    else
        b->draw_part_ext(left, top, w, h, x, y, xscale, yscale, uint32_t(colour), alpha);
}

// Only x and y are read here, so the _ext form's own arguments start at index 3.
void background_tiled(ScriptValue* args, float xscale, float yscale, int32_t colour, float alpha) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    const float x = arg_float(args, 1), y = arg_float(args, 2);
    float ax, ay, aw, ah;
    tiled_area(&ax, &ay, &aw, &ah);
    if (s != nullptr)
        s->draw_tiled_ext(0, x, y, xscale, yscale, true, true, ax, ay, aw, ah, colour, alpha);
    else
        b->draw_tiled_ext(x, y, xscale, yscale, true, true, ax, ay, aw, ah, uint32_t(colour), alpha);
}

}  // namespace

BUILTIN_ROUTINE(draw_background_stretched) {
    background_stretched(args, int32_t(kWhite), draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_background_stretched_ext) {
    background_stretched(args, arg_int32(args, 5), arg_float(args, 6));
}

BUILTIN_ROUTINE(draw_background_part) {
    background_part(args, 1, 1, int32_t(kWhite), draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_background_part_ext) {
    background_part(args, arg_float(args, 7), arg_float(args, 8), arg_int32(args, 9), arg_float(args, 10));
}

BUILTIN_ROUTINE(draw_background_general) {
    CBackground* b;
    CSprite* s;
    if (!background_or_sprite(args, &b, &s)) return;
    float f[9];
    // Maps f[0]..f[8] to arguments 1 to 9; the loop below maps c[0]..c[3] to arguments 10 to 13,
    // which leaves 14 for alpha. These offsets must move together with the count of 15 in the
    // registration table.
    for (int i = 0; i < 9; ++i) f[i] = arg_float(args, i + 1);
    int32_t c[4];
    for (int i = 0; i < 4; ++i) c[i] = arg_int32(args, i + 10);
    const float alpha = arg_float(args, 14);
    if (s != nullptr)
        s->draw_general(0, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c[0], c[1], c[2], c[3],
                        alpha);
    else
        b->draw_general(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], uint32_t(c[0]), uint32_t(c[1]),
                        uint32_t(c[2]), uint32_t(c[3]), alpha);
}

BUILTIN_ROUTINE(draw_background_tiled) {
    background_tiled(args, 1, 1, int32_t(kWhite), draw_get_alpha_direct());
}

BUILTIN_ROUTINE(draw_background_tiled_ext) {
    background_tiled(args, arg_float(args, 3), arg_float(args, 4), arg_int32(args, 5), arg_float(args, 6));
}

// Text.

namespace {

// Draws the third argument's text with the worker the callback names, then frees it.
template <class Draw>
void with_text(ScriptValue* args, Draw draw) {
    const float x = arg_float(args, 0), y = arg_float(args, 1);
    char* text = text_argument(args);
    // With no text there is nothing to draw and nothing to free.
    if (text == nullptr) return;
    draw(x, y, text);
    // The text is released as soon as the callback returns, so a drawing worker must not keep the
    // pointer.
    MemFree(text);
}

}  // namespace

BUILTIN_ROUTINE(draw_text) {
    // The two -1 values stand in the places of sep and w, which only the _ext forms take from the
    // script. string_width and string_height pass the same pair, so plain text is measured with
    // the same settings it is drawn with.
    with_text(args, [](float x, float y, char* t) { text_draw(x, y, t, -1, -1); });
}

BUILTIN_ROUTINE(draw_text_ext) {
    const int32_t sep = arg_int32(args, 3), w = arg_int32(args, 4);
    // Capturing by reference is fine here and in the forms below, because with_text runs the
    // callback before it returns and does not store it.
    with_text(args, [&](float x, float y, char* t) { text_draw(x, y, t, sep, w); });
}

BUILTIN_ROUTINE(draw_text_transformed) {
    const float xs = arg_float(args, 3), ys = arg_float(args, 4), angle = arg_float(args, 5);
    with_text(args,
              [&](float x, float y, char* t) { text_draw_transformed(x, y, t, -1, -1, xs, ys, angle); });
}

// The _ext forms insert sep and w at 3 and 4, which shifts every later argument by two: the scales
// sit at 3 and 4 in draw_text_transformed but at 5 and 6 here.
BUILTIN_ROUTINE(draw_text_ext_transformed) {
    const int32_t sep = arg_int32(args, 3), w = arg_int32(args, 4);
    const float xs = arg_float(args, 5), ys = arg_float(args, 6), angle = arg_float(args, 7);
    with_text(args,
              [&](float x, float y, char* t) { text_draw_transformed(x, y, t, sep, w, xs, ys, angle); });
}

BUILTIN_ROUTINE(draw_text_colour) {
    const uint32_t c1 = uint32_t(arg_int32(args, 3)), c2 = uint32_t(arg_int32(args, 4)),
                   c3 = uint32_t(arg_int32(args, 5)), c4 = uint32_t(arg_int32(args, 6));
    const float alpha = arg_float(args, 7);
    with_text(args,
              [&](float x, float y, char* t) { text_draw_colour(x, y, t, -1, -1, c1, c2, c3, c4, alpha); });
}

BUILTIN_ROUTINE(draw_text_transformed_colour) {
    const float xs = arg_float(args, 3), ys = arg_float(args, 4), angle = arg_float(args, 5);
    const uint32_t c1 = uint32_t(arg_int32(args, 6)), c2 = uint32_t(arg_int32(args, 7)),
                   c3 = uint32_t(arg_int32(args, 8)), c4 = uint32_t(arg_int32(args, 9));
    const float alpha = arg_float(args, 10);
    with_text(args, [&](float x, float y, char* t) {
        text_draw_transformed_colour(x, y, t, -1, -1, xs, ys, angle, c1, c2, c3, c4, alpha);
    });
}

BUILTIN_ROUTINE(draw_text_ext_colour) {
    const int32_t sep = arg_int32(args, 3), w = arg_int32(args, 4);
    const uint32_t c1 = uint32_t(arg_int32(args, 5)), c2 = uint32_t(arg_int32(args, 6)),
                   c3 = uint32_t(arg_int32(args, 7)), c4 = uint32_t(arg_int32(args, 8));
    const float alpha = arg_float(args, 9);
    with_text(args,
              [&](float x, float y, char* t) { text_draw_colour(x, y, t, sep, w, c1, c2, c3, c4, alpha); });
}

// The longest text form: sep and w at 3 and 4, scales and angle at 5 to 7, the four colours at 8
// to 11 and alpha at 12, thirteen arguments in all.
BUILTIN_ROUTINE(draw_text_ext_transformed_colour) {
    const int32_t sep = arg_int32(args, 3), w = arg_int32(args, 4);
    const float xs = arg_float(args, 5), ys = arg_float(args, 6), angle = arg_float(args, 7);
    const uint32_t c1 = uint32_t(arg_int32(args, 8)), c2 = uint32_t(arg_int32(args, 9)),
                   c3 = uint32_t(arg_int32(args, 10)), c4 = uint32_t(arg_int32(args, 11));
    const float alpha = arg_float(args, 12);
    with_text(args, [&](float x, float y, char* t) {
        text_draw_transformed_colour(x, y, t, sep, w, xs, ys, angle, c1, c2, c3, c4, alpha);
    });
}

namespace {

// Copies argument 0, stores the measured number in result as a real and frees the copy. When no
// copy could be made, result is left as it was on entry.
template <class Measure>
void measure_text(ScriptValue& result, ScriptValue* args, Measure measure) {
    char* copy = measured_copy(args);
    if (copy == nullptr) return;
    result_set_real(result, double(measure(copy)));
    MemFree(copy);
}

}  // namespace

BUILTIN_ROUTINE(string_width) {
    measure_text(result, args, [](char* t) { return text_measure_width(t, -1, -1); });
}

BUILTIN_ROUTINE(string_height) {
    measure_text(result, args, [](char* t) { return text_measure_height(t, -1, -1); });
}

// Here sep and w follow the text directly at 1 and 2, not at 3 and 4 as in draw_text_ext, since
// measuring needs no position.
BUILTIN_ROUTINE(string_width_ext) {
    const int32_t sep = arg_int32(args, 1), w = arg_int32(args, 2);
    measure_text(result, args, [&](char* t) { return text_measure_width(t, sep, w); });
}

BUILTIN_ROUTINE(string_height_ext) {
    const int32_t sep = arg_int32(args, 1), w = arg_int32(args, 2);
    measure_text(result, args, [&](char* t) { return text_measure_height(t, sep, w); });
}

void register_draw_resource_functions(const BuiltinContext& builtins) {
    // Each row gives the script name, the routine and the argument count. The count must cover the
    // highest index the routine reads: draw_sprite_ext reads up to args[8] and is listed with 9.
    // Raising an index in a body therefore means raising the number here too. The colour and color
    // spellings share one routine, so both rows need the same count.
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_self", F_draw_self, 0},
        {"draw_sprite", F_draw_sprite, 4},
        {"draw_sprite_ext", F_draw_sprite_ext, 9},
        {"draw_sprite_stretched", F_draw_sprite_stretched, 6},
        {"draw_sprite_stretched_ext", F_draw_sprite_stretched_ext, 8},
        {"draw_sprite_part", F_draw_sprite_part, 8},
        {"draw_sprite_part_ext", F_draw_sprite_part_ext, 12},
        {"draw_sprite_general", F_draw_sprite_general, 16},
        {"draw_sprite_tiled", F_draw_sprite_tiled, 4},
        {"draw_sprite_tiled_ext", F_draw_sprite_tiled_ext, 8},
        {"draw_sprite_pos", F_draw_sprite_pos, 11},
        {"collision_shape", F_collision_shape, 9},
        {"draw_shape", F_draw_shape, 12},
        {"draw_shape_string", F_draw_shape_string, 11},
        {"draw_background", F_draw_background, 3},
        {"draw_background_ext", F_draw_background_ext, 8},
        {"draw_background_stretched", F_draw_background_stretched, 5},
        {"draw_background_stretched_ext", F_draw_background_stretched_ext, 7},
        {"draw_background_part", F_draw_background_part, 7},
        {"draw_background_part_ext", F_draw_background_part_ext, 11},
        {"draw_background_general", F_draw_background_general, 15},
        {"draw_background_tiled", F_draw_background_tiled, 3},
        {"draw_background_tiled_ext", F_draw_background_tiled_ext, 7},
        {"draw_text", F_draw_text, 3},
        {"draw_text_ext", F_draw_text_ext, 5},
        {"draw_text_transformed", F_draw_text_transformed, 6},
        {"draw_text_ext_transformed", F_draw_text_ext_transformed, 8},
        {"draw_text_colour", F_draw_text_colour, 8},
        {"draw_text_color", F_draw_text_colour, 8},
        {"draw_text_transformed_colour", F_draw_text_transformed_colour, 11},
        {"draw_text_transformed_color", F_draw_text_transformed_colour, 11},
        {"draw_text_ext_colour", F_draw_text_ext_colour, 10},
        {"draw_text_ext_color", F_draw_text_ext_colour, 10},
        {"draw_text_ext_transformed_colour", F_draw_text_ext_transformed_colour, 13},
        {"draw_text_ext_transformed_color", F_draw_text_ext_transformed_colour, 13},
        {"string_width", F_string_width, 1},
        {"string_height", F_string_height, 1},
        {"string_width_ext", F_string_width_ext, 3},
        {"string_height_ext", F_string_height_ext, 3},
    };
    add_builtins(builtins, kEntries);
}
