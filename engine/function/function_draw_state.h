/*
 * Lists the built-in names once in an X-macro and expands that list here into one routine
 * declaration per name. A source file that includes this header can expand the same list again
 * with its own macro, so declarations and any table built from it stay in step. The four functions
 * at the end take typed arguments directly, while the listed routines share the common built-in
 * signature.
 */
#pragma once
// The draw-state, colour and 2-D shape built-ins (group "Graphic..") and the direct forms the
// compiled game calls with plain arguments.

#include <cstdint>

#include "engine/function/function_common.h"

// X receives a bare name, so it can both paste it into an identifier and turn it into a string.
// Every line but the last needs its trailing backslash. A line comment inside the list would
// swallow the entries after it, because lines are joined before comments are removed.
#define DRAW_STATE_BUILTINS(X)                                                                               \
    X(draw_set_colour)                                                                                       \
    X(draw_set_alpha)                                                                                        \
    X(draw_get_colour) X(draw_get_alpha) X(make_colour_rgb) X(make_colour_hsv) X(colour_get_red) X(          \
        colour_get_green) X(colour_get_blue) X(colour_get_hue) X(colour_get_saturation) X(colour_get_value)  \
        X(merge_colour) X(draw_set_blend_mode) X(draw_set_blend_mode_ext) X(draw_set_colour_write_enable)    \
            X(draw_set_alpha_test) X(draw_set_alpha_test_ref_value) X(draw_get_alpha_test)                   \
                X(draw_get_alpha_test_ref_value) X(draw_clear) X(draw_clear_alpha) X(draw_enable_drawevent)  \
                    X(draw_enable_swf_aa) X(draw_set_swf_aa_level) X(draw_get_swf_aa_level)                  \
                        X(shader_enable_corner_id) X(draw_set_circle_precision) X(draw_set_font)             \
                            X(draw_set_halign) X(draw_set_valign) X(draw_point) X(draw_point_colour)         \
                                X(draw_line) X(draw_line_width) X(draw_line_colour)                          \
                                    X(draw_line_width_colour) X(draw_rectangle) X(draw_rectangle_colour)     \
                                        X(draw_roundrect) X(draw_roundrect_ext) X(draw_roundrect_colour)     \
                                            X(draw_roundrect_colour_ext) X(draw_triangle)                    \
                                                X(draw_triangle_colour) X(draw_circle) X(draw_circle_colour) \
                                                    X(draw_ellipse) X(draw_ellipse_colour) X(draw_arrow)     \
                                                        X(draw_button) X(draw_healthbar) X(draw_path)        \
                                                            X(draw_primitive_begin)                          \
                                                                X(draw_primitive_begin_texture)              \
                                                                    X(draw_vertex) X(draw_vertex_colour)     \
                                                                        X(draw_vertex_texture)               \
                                                                            X(draw_vertex_texture_colour)    \
                                                                                X(draw_primitive_end)

// The semicolon belongs to the expansion, since the list has no separators: X(draw_clear) becomes
// BUILTIN_ROUTINE(draw_clear); and the next entry follows directly.
#define DECLARE_DRAW_STATE_BUILTIN(name) BUILTIN_ROUTINE(name);
// The helper macro is dropped right after this use, but DRAW_STATE_BUILTINS stays defined for
// files that include the header.
DRAW_STATE_BUILTINS(DECLARE_DRAW_STATE_BUILTIN)
#undef DECLARE_DRAW_STATE_BUILTIN

void register_draw_state_functions();

// Vector-sprite antialiasing: the switch (off at start) and the level 0..1 (1 at start).
extern bool g_swf_aa_enabled;
extern float g_swf_aa_level;

// These direct forms receive converted values, so a caller does any ScriptValue conversion itself.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue);
void draw_set_blend_mode_direct(int32_t mode);
void draw_set_font_direct(int32_t font);
void draw_set_halign_direct(int32_t alignment);
