#pragma once
// The draw-state, colour and 2-D shape built-ins (group "Graphic..") and the direct forms the
// compiled game calls with plain arguments.

#include <cstdint>

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(draw_set_colour);
BUILTIN_ROUTINE(draw_set_alpha);
BUILTIN_ROUTINE(draw_get_colour);
BUILTIN_ROUTINE(draw_get_alpha);
BUILTIN_ROUTINE(make_colour_rgb);
BUILTIN_ROUTINE(make_colour_hsv);
BUILTIN_ROUTINE(colour_get_red);
BUILTIN_ROUTINE(colour_get_green);
BUILTIN_ROUTINE(colour_get_blue);
BUILTIN_ROUTINE(colour_get_hue);
BUILTIN_ROUTINE(colour_get_saturation);
BUILTIN_ROUTINE(colour_get_value);
BUILTIN_ROUTINE(merge_colour);
BUILTIN_ROUTINE(draw_set_blend_mode);
BUILTIN_ROUTINE(draw_set_blend_mode_ext);
BUILTIN_ROUTINE(draw_set_colour_write_enable);
BUILTIN_ROUTINE(draw_set_alpha_test);
BUILTIN_ROUTINE(draw_set_alpha_test_ref_value);
BUILTIN_ROUTINE(draw_get_alpha_test);
BUILTIN_ROUTINE(draw_get_alpha_test_ref_value);
BUILTIN_ROUTINE(draw_clear);
BUILTIN_ROUTINE(draw_clear_alpha);
BUILTIN_ROUTINE(draw_enable_drawevent);
BUILTIN_ROUTINE(draw_enable_swf_aa);
BUILTIN_ROUTINE(draw_set_swf_aa_level);
BUILTIN_ROUTINE(draw_get_swf_aa_level);
BUILTIN_ROUTINE(shader_enable_corner_id);
BUILTIN_ROUTINE(draw_set_circle_precision);
BUILTIN_ROUTINE(draw_point);
BUILTIN_ROUTINE(draw_point_colour);
BUILTIN_ROUTINE(draw_line);
BUILTIN_ROUTINE(draw_line_width);
BUILTIN_ROUTINE(draw_line_colour);
BUILTIN_ROUTINE(draw_line_width_colour);
BUILTIN_ROUTINE(draw_rectangle);
BUILTIN_ROUTINE(draw_rectangle_colour);
BUILTIN_ROUTINE(draw_roundrect);
BUILTIN_ROUTINE(draw_roundrect_ext);
BUILTIN_ROUTINE(draw_roundrect_colour);
BUILTIN_ROUTINE(draw_roundrect_colour_ext);
BUILTIN_ROUTINE(draw_triangle);
BUILTIN_ROUTINE(draw_triangle_colour);
BUILTIN_ROUTINE(draw_circle);
BUILTIN_ROUTINE(draw_circle_colour);
BUILTIN_ROUTINE(draw_ellipse);
BUILTIN_ROUTINE(draw_ellipse_colour);
BUILTIN_ROUTINE(draw_arrow);
BUILTIN_ROUTINE(draw_button);
BUILTIN_ROUTINE(draw_healthbar);
BUILTIN_ROUTINE(draw_primitive_begin);
BUILTIN_ROUTINE(draw_primitive_begin_texture);
BUILTIN_ROUTINE(draw_vertex);
BUILTIN_ROUTINE(draw_vertex_colour);
BUILTIN_ROUTINE(draw_vertex_texture);
BUILTIN_ROUTINE(draw_vertex_texture_colour);
BUILTIN_ROUTINE(draw_primitive_end);

struct BuiltinContext;
// The "Graphic.." group's drawing state, then (after the text state) its shapes, then (after the
// path drawer) its primitives.
void register_draw_state_functions(const BuiltinContext& builtins);
void register_draw_shape_functions(const BuiltinContext& builtins);
void register_draw_primitive_functions(const BuiltinContext& builtins);

int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue);
// The drawing pass and its events run (draw_enable_drawevent).
bool draw_events_enabled();
void draw_set_events_enabled(bool on);
// Vector-sprite antialiasing: the switch and the level 0..1.
bool draw_swf_aa_enabled();
void draw_set_swf_aa_enabled(bool on);
float draw_swf_aa_level();
// Textured quads carry their corner number in the low bits of red and blue.
bool shader_corner_ids_enabled();
void draw_set_blend_mode_direct(int32_t mode);
