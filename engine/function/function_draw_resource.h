#pragma once
// The sprite, vector-shape, background and text drawing built-ins (group "Graphic..") and the
// direct forms the compiled game calls with plain arguments.

#include <cstdint>

#include "engine/code/function_common.h"

class CInstance;
class CSprite;

BUILTIN_ROUTINE(draw_self);
BUILTIN_ROUTINE(draw_sprite);
BUILTIN_ROUTINE(draw_sprite_ext);
BUILTIN_ROUTINE(draw_sprite_stretched);
BUILTIN_ROUTINE(draw_sprite_stretched_ext);
BUILTIN_ROUTINE(draw_sprite_part);
BUILTIN_ROUTINE(draw_sprite_part_ext);
BUILTIN_ROUTINE(draw_sprite_general);
BUILTIN_ROUTINE(draw_sprite_tiled);
BUILTIN_ROUTINE(draw_sprite_tiled_ext);
BUILTIN_ROUTINE(draw_sprite_pos);
BUILTIN_ROUTINE(collision_shape);
BUILTIN_ROUTINE(draw_shape);
BUILTIN_ROUTINE(draw_shape_string);
BUILTIN_ROUTINE(draw_background);
BUILTIN_ROUTINE(draw_background_ext);
BUILTIN_ROUTINE(draw_background_stretched);
BUILTIN_ROUTINE(draw_background_stretched_ext);
BUILTIN_ROUTINE(draw_background_part);
BUILTIN_ROUTINE(draw_background_part_ext);
BUILTIN_ROUTINE(draw_background_general);
BUILTIN_ROUTINE(draw_background_tiled);
BUILTIN_ROUTINE(draw_background_tiled_ext);
BUILTIN_ROUTINE(draw_text);
BUILTIN_ROUTINE(draw_text_ext);
BUILTIN_ROUTINE(draw_text_transformed);
BUILTIN_ROUTINE(draw_text_ext_transformed);
BUILTIN_ROUTINE(draw_text_colour);
BUILTIN_ROUTINE(draw_text_transformed_colour);
BUILTIN_ROUTINE(draw_text_ext_colour);
BUILTIN_ROUTINE(draw_text_ext_transformed_colour);
BUILTIN_ROUTINE(string_width);
BUILTIN_ROUTINE(string_height);
BUILTIN_ROUTINE(string_width_ext);
BUILTIN_ROUTINE(string_height_ext);

struct BuiltinContext;
void register_draw_resource_functions(const BuiltinContext& builtins);

// The floor of a value without a library call (2^52 rounding with the value's sign).
double floor_by_rounding(double x);
// The sprite and frame of a sprite built-in's first two arguments (a negative frame takes the
// floor of self's image_index); reports a missing sprite and answers null.
CSprite* sprite_frame_from_args(CInstance* self, ScriptValue* args, int32_t* frame);

void draw_self_direct(CInstance* instance);
void draw_sprite_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y);
void draw_sprite_ext_direct(CInstance* instance, int32_t sprite, int32_t frame, float x, float y,
                            float xscale, float yscale, float angle, int32_t colour, float alpha);
