// Draw-state, colour and 2-D shape built-ins: argument unpacking over the drawing-colour, render
// state, shape and primitive workers of the graphics area.
#include "engine/graphics/draw_state_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_primitive.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_handle.h"

// Packs red into the lowest byte, then green, then blue: (255, 128, 0) gives 255 + 32768 = 33023.
// Unlike colour_from_rgb it does not mask its inputs, so a red of 300 carries 1 into green.
// Working in unsigned numbers keeps large or negative inputs free of signed overflow.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue) {
    return int32_t(uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u);
}

// Direct entry to the same preset worker that the script function uses.
void draw_set_blend_mode_direct(int32_t mode) {
    blend_mode_set_preset(mode);
}

namespace {

// Reads the colour as a signed integer and reinterprets its bits, so -1 becomes 0xFFFFFFFF. The
// top byte is not stripped here; routines that care about it deal with it themselves.
uint32_t arg_colour(ScriptValue* args, int i) {
    return uint32_t(arg_int32(args, i));
}

// A float argument read as a switch: true when above 0.
bool arg_float_switch(ScriptValue* args, int i) {
    // A value of 0.25 therefore counts as on, while a negative number or NaN counts as off.
    return arg_float(args, i) > 0;
}

}  // namespace

// Colour and alpha.

BUILTIN_ROUTINE(draw_set_colour) {
    // Keeps the drawing alpha that is already set.
    draw_set_colour_direct(arg_colour(args, 0));
}

// The worker holds the value to 0..1 and rewrites the stored colour, so the new alpha applies to
// the next draw without setting the colour again.
BUILTIN_ROUTINE(draw_set_alpha) {
    draw_set_alpha_direct(arg_float(args, 0));
}

BUILTIN_ROUTINE(draw_get_colour) {
    // The worker leaves the alpha in the top byte; the mask removes it so that scripts get a plain
    // colour from 0 to 0xFFFFFF.
    result_set_real(result, double(draw_get_colour_direct() & 0xFFFFFF));
}

// The alpha is kept as a byte, so the value returned can be slightly below the one that was set.
BUILTIN_ROUTINE(draw_get_alpha) {
    result_set_real(result, double(draw_get_alpha_direct()));
}

// Out-of-range parts are not clamped and carry into the next component.
BUILTIN_ROUTINE(make_colour_rgb) {
    result_set_real(
        result, double(make_colour_rgb_direct(arg_int32(args, 0), arg_int32(args, 1), arg_int32(args, 2))));
}

BUILTIN_ROUTINE(make_colour_hsv) {
    ByteTriplet hsv;
    // Each part is cut down to one byte, so 256 wraps to 0 and -1 becomes 255 rather than being
    // clamped.
    byte_triplet_set(&hsv, uint8_t(arg_int32(args, 0)), uint8_t(arg_int32(args, 1)),
                     uint8_t(arg_int32(args, 2)));
    result_set_real(result, double(make_colour_hsv_direct(hsv)));
}

// The lowest byte of a colour in script order. The arithmetic is signed, so the three component
// readers expect a non-negative colour.
BUILTIN_ROUTINE(colour_get_red) {
    result_set_real(result, double(arg_int32(args, 0) % 256));
}

// Dividing first drops the red byte: 33023 / 256 is 128, which is the green of (255, 128, 0).
BUILTIN_ROUTINE(colour_get_green) {
    result_set_real(result, double(arg_int32(args, 0) / 256 % 256));
}

// Drops red and green before taking the byte: 16711680 / 65536 gives 255, a pure blue.
BUILTIN_ROUTINE(colour_get_blue) {
    result_set_real(result, double(arg_int32(args, 0) / 65536 % 256));
}

// The hue, saturation and value readers each convert the whole colour and pick one byte of the
// triplet; hue is the first.
BUILTIN_ROUTINE(colour_get_hue) {
    result_set_real(result, double(colour_get_hsv_component(arg_colour(args, 0)).b[0]));
}

// Saturation is the second byte of the same triplet.
BUILTIN_ROUTINE(colour_get_saturation) {
    result_set_real(result, double(colour_get_hsv_component(arg_colour(args, 0)).b[1]));
}

// Value is the third byte of the same triplet.
BUILTIN_ROUTINE(colour_get_value) {
    result_set_real(result, double(colour_get_hsv_component(arg_colour(args, 0)).b[2]));
}

// The third argument is the blend amount between the two colours; draw_healthbar passes 0.5 to the
// same worker for its middle colour.
BUILTIN_ROUTINE(merge_colour) {
    result_set_real(
        result, double(merge_colour_direct(arg_colour(args, 0), arg_colour(args, 1), arg_float(args, 2))));
}

// Pipeline state.

BUILTIN_ROUTINE(draw_set_blend_mode) {
    blend_mode_set_preset(arg_int32(args, 0));
}

// Passes the two factors straight on after an unsigned conversion, with no range check at this
// level.
BUILTIN_ROUTINE(draw_set_blend_mode_ext) {
    blend_mode_set_factors(uint32_t(arg_int32(args, 0)), uint32_t(arg_int32(args, 1)));
}

// The four switches go to the worker in the order the script gives them.
BUILTIN_ROUTINE(draw_set_colour_write_enable) {
    draw_set_colour_write_enable_direct(arg_bool(args, 0), arg_bool(args, 1), arg_bool(args, 2),
                                        arg_bool(args, 3));
}

BUILTIN_ROUTINE(draw_set_alpha_test) {
    draw_set_alpha_test_direct(arg_bool(args, 0));
}

// The unsigned conversion wraps, so a negative argument reaches the worker as a very large number.
BUILTIN_ROUTINE(draw_set_alpha_test_ref_value) {
    draw_set_alpha_test_ref_value_direct(uint32_t(arg_int32(args, 0)));
}

// Scripts receive the switch as a real number, 1 or 0.
BUILTIN_ROUTINE(draw_get_alpha_test) {
    result_set_real(result, draw_get_alpha_test_direct() ? 1.0 : 0.0);
}

BUILTIN_ROUTINE(draw_get_alpha_test_ref_value) {
    result_set_real(result, double(draw_get_alpha_test_ref_value_direct()));
}

BUILTIN_ROUTINE(draw_clear) {
    // Forces the alpha byte to 255, so a plain clear is opaque whatever the colour's top byte
    // holds: 0x0000FF becomes 0xFF0000FF.
    draw_clear_direct(arg_colour(args, 0) | 0xFF000000u);
}

// Takes the alpha from the second argument, independent of the current drawing alpha.
BUILTIN_ROUTINE(draw_clear_alpha) {
    draw_clear_alpha_direct(arg_colour(args, 0), arg_float(args, 1));
}

// Writes the same flag that draw_events_enabled reports to the engine.
BUILTIN_ROUTINE(draw_enable_drawevent) {
    g_graphics.draw_flags.draw_enabled = arg_bool(args, 0);
}

// Switches the flag alone; the level is stored separately and survives being turned off and on.
BUILTIN_ROUTINE(draw_enable_swf_aa) {
    g_graphics.draw_flags.swf_aa_enabled = arg_bool(args, 0);
}

BUILTIN_ROUTINE(draw_set_swf_aa_level) {
    const float level = arg_float(args, 0);
    // Holds the level to 0..1, so 1.5 is stored as 1 and -2 as 0.
    g_graphics.draw_flags.swf_aa_level = level < 0 ? 0.0f : level > 1 ? 1.0f : level;
}

BUILTIN_ROUTINE(draw_get_swf_aa_level) {
    result_set_real(result, double(g_graphics.draw_flags.swf_aa_level));
}

// Stores the switch that shader_corner_ids_enabled reads back.
BUILTIN_ROUTINE(shader_enable_corner_id) {
    g_graphics.draw_flags.shader_corner_ids = arg_bool(args, 0);
}

// Affects the circles, ellipses and rounded rectangles drawn from now on. The worker clamps and
// rounds the count, so 50 becomes 48.
BUILTIN_ROUTINE(draw_set_circle_precision) {
    draw_set_circle_precision_direct(arg_int32(args, 0));
}

// Shapes.

BUILTIN_ROUTINE(draw_point) {
    draw_point_direct(arg_float(args, 0), arg_float(args, 1));
}

// The colour is combined with the current drawing alpha, as in the other shape routines that take
// colours.
BUILTIN_ROUTINE(draw_point_colour) {
    draw_point_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_colour(args, 2));
}

BUILTIN_ROUTINE(draw_line) {
    draw_line_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3));
}

// The fifth argument is the full width, spread equally to both sides of the line.
BUILTIN_ROUTINE(draw_line_width) {
    draw_line_width_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                           arg_float(args, 4));
}

// One colour for each end, in the same order as the points.
BUILTIN_ROUTINE(draw_line_colour) {
    draw_line_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                            arg_colour(args, 4), arg_colour(args, 5));
}

// The width comes before the two colours, so the colours start at argument 5.
BUILTIN_ROUTINE(draw_line_width_colour) {
    draw_line_width_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                  arg_float(args, 3), arg_float(args, 4), arg_colour(args, 5),
                                  arg_colour(args, 6));
}

// The last argument chooses an outline instead of a fill.
BUILTIN_ROUTINE(draw_rectangle) {
    draw_rectangle_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                          arg_bool(args, 4));
}

// The four colours follow the corners round from the smaller one; the outline switch is last.
BUILTIN_ROUTINE(draw_rectangle_colour) {
    draw_rectangle_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                 arg_float(args, 3), arg_colour(args, 4), arg_colour(args, 5),
                                 arg_colour(args, 6), arg_colour(args, 7), arg_bool(args, 8));
}

// Uses a fixed corner size of 10 by 10, which is a radius of 5 before the worker limits it to the
// box.
BUILTIN_ROUTINE(draw_roundrect) {
    draw_roundrect_ext_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                              10.0f, 10.0f, arg_bool(args, 4));
}

// The corner sizes come from the script, and the outline switch is read as a number, so any value
// above 0 selects the outline.
BUILTIN_ROUTINE(draw_roundrect_ext) {
    draw_roundrect_ext_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                              arg_float(args, 4), arg_float(args, 5), arg_float_switch(args, 6));
}

// The same fixed 10 by 10 corners as draw_roundrect, with the centre colour first and the edge
// colour second.
BUILTIN_ROUTINE(draw_roundrect_colour) {
    draw_roundrect_colour_ext_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                     arg_float(args, 3), 10.0f, 10.0f, arg_colour(args, 4),
                                     arg_colour(args, 5), arg_bool(args, 6));
}

// The corner sizes come before the colours, which shifts the colours and the switch two places
// along from draw_roundrect_colour.
BUILTIN_ROUTINE(draw_roundrect_colour_ext) {
    draw_roundrect_colour_ext_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                     arg_float(args, 3), arg_float(args, 4), arg_float(args, 5),
                                     arg_colour(args, 6), arg_colour(args, 7), arg_bool(args, 8));
}

// The outline switch is read as a number above 0, as in draw_roundrect_ext, whereas
// draw_triangle_colour reads it as a boolean.
BUILTIN_ROUTINE(draw_triangle) {
    draw_triangle_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                         arg_float(args, 4), arg_float(args, 5), arg_float_switch(args, 6));
}

// Three points, then one colour for each point in the same order.
BUILTIN_ROUTINE(draw_triangle_colour) {
    draw_triangle_colour_direct(
        arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3), arg_float(args, 4),
        arg_float(args, 5), arg_colour(args, 6), arg_colour(args, 7), arg_colour(args, 8), arg_bool(args, 9));
}

BUILTIN_ROUTINE(draw_circle) {
    draw_circle_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_bool(args, 3));
}

// The first colour is the centre and the second the rim.
BUILTIN_ROUTINE(draw_circle_colour) {
    draw_circle_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_colour(args, 3),
                              arg_colour(args, 4), arg_bool(args, 5));
}

// The four numbers are the corners of the bounding box, not a centre and radii.
BUILTIN_ROUTINE(draw_ellipse) {
    draw_ellipse_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                        arg_bool(args, 4));
}

BUILTIN_ROUTINE(draw_ellipse_colour) {
    draw_ellipse_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                               arg_colour(args, 4), arg_colour(args, 5), arg_bool(args, 6));
}

// The arrow points from the first position to the second; the last argument is the length of the
// head.
BUILTIN_ROUTINE(draw_arrow) {
    draw_arrow_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                      arg_float(args, 4));
}

// The last argument is true for a raised button, which puts the light edges at the upper left.
BUILTIN_ROUTINE(draw_button) {
    draw_button_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                       arg_bool(args, 4));
}

// Scripts give just a minimum and a maximum colour, while the worker blends through three. The
// middle one is made here as the halfway mix, and it is the colour shown at an amount of 50.
BUILTIN_ROUTINE(draw_healthbar) {
    const uint32_t min_colour = arg_colour(args, 6), max_colour = arg_colour(args, 7);
    draw_healthbar_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2), arg_float(args, 3),
                          arg_float(args, 4), arg_colour(args, 5), min_colour,
                          merge_colour_direct(min_colour, max_colour, 0.5), max_colour, arg_int32(args, 8),
                          arg_bool(args, 9), arg_bool(args, 10));
}

// Primitives.

BUILTIN_ROUTINE(draw_primitive_begin) {
    // A texture value of -1 starts an untextured primitive.
    draw_primitive_begin_direct(arg_int32(args, 0), -1);
}

// Passes on the handle as the texture value that begin sorts into a texture id or a page entry.
BUILTIN_ROUTINE(draw_primitive_begin_texture) {
    draw_primitive_begin_direct(arg_int32(args, 0), arg_texture_handle(args, 1));
}

// Takes the drawing colour and alpha in force at this call, so changing them between vertices
// gives a blend across the primitive.
BUILTIN_ROUTINE(draw_vertex) {
    draw_vertex_direct(arg_float(args, 0), arg_float(args, 1));
}

// Uses its own colour and alpha; the current drawing alpha is not applied.
BUILTIN_ROUTINE(draw_vertex_colour) {
    draw_vertex_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_colour(args, 2),
                              arg_float(args, 3));
}

// The texture coordinates run 0..1 across the sprite area when begin was given a page entry, and
// across the whole texture when it was given an id.
BUILTIN_ROUTINE(draw_vertex_texture) {
    draw_vertex_texture_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                               arg_float(args, 3));
}

// Combines the texture mapping of draw_vertex_texture with the separate colour and alpha of
// draw_vertex_colour.
BUILTIN_ROUTINE(draw_vertex_texture_colour) {
    draw_vertex_texture_colour_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                      arg_float(args, 3), arg_colour(args, 4), arg_float(args, 5));
}

// Nothing reaches the batch before this call, so scripts have to begin, add vertices and then end,
// in that order.
BUILTIN_ROUTINE(draw_primitive_end) {
    draw_primitive_end_direct();
}

// Publishes the colour and pipeline routines to scripts. Both spellings of a name share one
// routine, so a change to the routine covers the two. The number in each row is one more than the
// highest argument index that the routine reads; the routines do not check the count themselves,
// so keep them in step.
void register_draw_state_functions(const BuiltinContext& builtins) {
    // Static, so the table outlives this call.
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_set_colour", F_draw_set_colour, 1},
        {"draw_set_color", F_draw_set_colour, 1},
        {"draw_set_alpha", F_draw_set_alpha, 1},
        {"draw_get_colour", F_draw_get_colour, 0},
        {"draw_get_color", F_draw_get_colour, 0},
        {"draw_get_alpha", F_draw_get_alpha, 0},
        {"make_colour", F_make_colour_rgb, 3},
        {"make_color", F_make_colour_rgb, 3},
        {"make_colour_rgb", F_make_colour_rgb, 3},
        {"make_color_rgb", F_make_colour_rgb, 3},
        {"make_colour_hsv", F_make_colour_hsv, 3},
        {"make_color_hsv", F_make_colour_hsv, 3},
        {"colour_get_red", F_colour_get_red, 1},
        {"color_get_red", F_colour_get_red, 1},
        {"colour_get_green", F_colour_get_green, 1},
        {"color_get_green", F_colour_get_green, 1},
        {"colour_get_blue", F_colour_get_blue, 1},
        {"color_get_blue", F_colour_get_blue, 1},
        {"colour_get_hue", F_colour_get_hue, 1},
        {"color_get_hue", F_colour_get_hue, 1},
        {"colour_get_saturation", F_colour_get_saturation, 1},
        {"color_get_saturation", F_colour_get_saturation, 1},
        {"colour_get_value", F_colour_get_value, 1},
        {"color_get_value", F_colour_get_value, 1},
        {"merge_colour", F_merge_colour, 3},
        {"merge_color", F_merge_colour, 3},
        {"draw_set_blend_mode", F_draw_set_blend_mode, 1},
        {"draw_set_blend_mode_ext", F_draw_set_blend_mode_ext, 2},
        {"draw_set_colour_write_enable", F_draw_set_colour_write_enable, 4},
        {"draw_set_color_write_enable", F_draw_set_colour_write_enable, 4},
        {"draw_set_alpha_test", F_draw_set_alpha_test, 1},
        {"draw_set_alpha_test_ref_value", F_draw_set_alpha_test_ref_value, 1},
        {"draw_get_alpha_test", F_draw_get_alpha_test, 0},
        {"draw_get_alpha_test_ref_value", F_draw_get_alpha_test_ref_value, 0},
        {"draw_clear", F_draw_clear, 1},
        {"draw_clear_alpha", F_draw_clear_alpha, 2},
        {"draw_enable_drawevent", F_draw_enable_drawevent, 1},
        {"draw_enable_swf_aa", F_draw_enable_swf_aa, 1},
        {"draw_set_swf_aa_level", F_draw_set_swf_aa_level, 1},
        {"draw_get_swf_aa_level", F_draw_get_swf_aa_level, 0},
        {"shader_enable_corner_id", F_shader_enable_corner_id, 1},
        {"draw_set_circle_precision", F_draw_set_circle_precision, 1},
    };
    add_builtins(builtins, kEntries);
}

// Publishes the shape routines under the same rules: shared spellings, and counts that match the
// arguments read. The healthbar reads arguments 0 to 10 and so is listed with 11.
void register_draw_shape_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_point", F_draw_point, 2},
        {"draw_point_colour", F_draw_point_colour, 3},
        {"draw_point_color", F_draw_point_colour, 3},
        {"draw_line", F_draw_line, 4},
        {"draw_line_width", F_draw_line_width, 5},
        {"draw_line_colour", F_draw_line_colour, 6},
        {"draw_line_color", F_draw_line_colour, 6},
        {"draw_line_width_colour", F_draw_line_width_colour, 7},
        {"draw_line_width_color", F_draw_line_width_colour, 7},
        {"draw_rectangle", F_draw_rectangle, 5},
        {"draw_rectangle_colour", F_draw_rectangle_colour, 9},
        {"draw_rectangle_color", F_draw_rectangle_colour, 9},
        {"draw_roundrect", F_draw_roundrect, 5},
        {"draw_roundrect_ext", F_draw_roundrect_ext, 7},
        {"draw_roundrect_colour", F_draw_roundrect_colour, 7},
        {"draw_roundrect_color", F_draw_roundrect_colour, 7},
        {"draw_roundrect_colour_ext", F_draw_roundrect_colour_ext, 9},
        {"draw_roundrect_color_ext", F_draw_roundrect_colour_ext, 9},
        {"draw_triangle", F_draw_triangle, 7},
        {"draw_triangle_colour", F_draw_triangle_colour, 10},
        {"draw_triangle_color", F_draw_triangle_colour, 10},
        {"draw_circle", F_draw_circle, 4},
        {"draw_circle_colour", F_draw_circle_colour, 6},
        {"draw_circle_color", F_draw_circle_colour, 6},
        {"draw_ellipse", F_draw_ellipse, 5},
        {"draw_ellipse_colour", F_draw_ellipse_colour, 7},
        {"draw_ellipse_color", F_draw_ellipse_colour, 7},
        {"draw_arrow", F_draw_arrow, 5},
        {"draw_button", F_draw_button, 5},
        {"draw_healthbar", F_draw_healthbar, 11},
    };
    add_builtins(builtins, kEntries);
}

// Publishes the primitive routines. Begin has two entries with different counts, and the one
// without a texture supplies -1 itself.
void register_draw_primitive_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"draw_primitive_begin", F_draw_primitive_begin, 1},
        {"draw_primitive_begin_texture", F_draw_primitive_begin_texture, 2},
        {"draw_vertex", F_draw_vertex, 2},
        {"draw_vertex_colour", F_draw_vertex_colour, 4},
        {"draw_vertex_color", F_draw_vertex_colour, 4},
        {"draw_vertex_texture", F_draw_vertex_texture, 4},
        {"draw_vertex_texture_colour", F_draw_vertex_texture_colour, 6},
        {"draw_vertex_texture_color", F_draw_vertex_texture_colour, 6},
        {"draw_primitive_end", F_draw_primitive_end, 0},
    };
    add_builtins(builtins, kEntries);
}

// Lets engine code read the switch that scripts set with draw_enable_drawevent.
bool draw_events_enabled() {
    return g_graphics.draw_flags.draw_enabled;
}

// Engine-side setter for the same flag, so a later script call overrides it and the other way
// round.
void draw_set_events_enabled(bool on) {
    g_graphics.draw_flags.draw_enabled = on;
}

// Reports the switch alone, without regard to the level.
bool draw_swf_aa_enabled() {
    return g_graphics.draw_flags.swf_aa_enabled;
}

// Leaves the stored level untouched.
void draw_set_swf_aa_enabled(bool on) {
    g_graphics.draw_flags.swf_aa_enabled = on;
}

// The level is returned even while the switch is off, so callers that care must test
// draw_swf_aa_enabled as well.
float draw_swf_aa_level() {
    return g_graphics.draw_flags.swf_aa_level;
}

// Read-only here; scripts change it through shader_enable_corner_id.
bool shader_corner_ids_enabled() {
    return g_graphics.draw_flags.shader_corner_ids;
}
