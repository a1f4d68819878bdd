#pragma once
// The sprite, vector-shape, background and text drawing built-ins (group "Graphic..") and the
// direct forms the compiled game calls with plain arguments.

#include <cstdint>

#include "engine/function/function_common.h"

class CInstance;
class CSprite;

#define DRAW_RESOURCE_BUILTINS(X)                                                                            \
    X(draw_self)                                                                                             \
    X(draw_sprite)                                                                                           \
    X(draw_sprite_ext)                                                                                       \
    X(draw_sprite_stretched) X(draw_sprite_stretched_ext) X(draw_sprite_part) X(draw_sprite_part_ext)        \
        X(draw_sprite_general) X(draw_sprite_tiled) X(draw_sprite_tiled_ext) X(draw_sprite_pos)              \
            X(collision_shape) X(draw_shape) X(draw_shape_string) X(draw_background) X(draw_background_ext)  \
                X(draw_background_stretched) X(draw_background_stretched_ext) X(draw_background_part)        \
                    X(draw_background_part_ext) X(draw_background_general) X(draw_background_tiled)          \
                        X(draw_background_tiled_ext) X(draw_text) X(draw_text_ext) X(draw_text_transformed)  \
                            X(draw_text_ext_transformed) X(draw_text_colour) X(draw_text_transformed_colour) \
                                X(draw_text_ext_colour) X(draw_text_ext_transformed_colour) X(string_width)  \
                                    X(string_height) X(string_width_ext) X(string_height_ext)

#define DECLARE_DRAW_RESOURCE_BUILTIN(name) BUILTIN_ROUTINE(name);
DRAW_RESOURCE_BUILTINS(DECLARE_DRAW_RESOURCE_BUILTIN)
#undef DECLARE_DRAW_RESOURCE_BUILTIN

void register_draw_resource_functions();

// The floor of a value without a library call (2^52 rounding with the value's sign).
double floor_by_rounding(double x);
// The sprite and frame of a sprite built-in's first two arguments (a negative frame takes the
// floor of self's image_index); reports a missing sprite and answers null.
CSprite* sprite_frame_from_args(CInstance* self, ScriptValue* args, int32_t* frame);

void draw_self_direct(CInstance* instance);
void draw_sprite_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y);
void draw_sprite_ext_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y,
                            float xscale, float yscale, float angle, int32_t colour, float alpha);
