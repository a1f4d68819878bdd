/*
 * Gives scripts control of the display and the game window through thin routines that read their
 * arguments, call engine functions and write an answer into result. BUILTIN_ROUTINE(x) yields a
 * routine that the table in register_display_functions refers to as F_x, and a script name works
 * through its entry there. Settings differ in when they take hold. The display mode setters go
 * through mode_result and reset the device at once, while display_reset and the alternate
 * synchronisation setter just store values and set resize_countdown to 1.
 */
#include "engine/graphics/display_builtins.h"

#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/function_common.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_control.h"
#include "engine/graphics/window_views.h"
#include "platform/window/game_window.h"

namespace {

// Needs a variable called args in scope, so it works only inside the routine bodies. It is
// undefined again before the namespace closes, which keeps so short a name from replacing
// identifiers further down.
#define I(n) arg_int32(args, n)

// A mode change's outcome; the device is reset whatever it was.
void mode_result(ScriptValue& result, bool changed) {
    // The answer covers the mode change alone. The return value of the reset that follows is
    // dropped, so a script that reads 1 knows the mode was changed, not that the device came back.
    result_set_real(result, changed ? 1 : 0);
    display_reset_device();
}

BUILTIN_ROUTINE(display_get_width) {
    result_set_real(result, display_get_width_direct());
}
BUILTIN_ROUTINE(display_get_height) {
    result_set_real(result, display_get_height_direct());
}
BUILTIN_ROUTINE(display_get_colordepth) {
    result_set_real(result, display_get_colordepth_direct());
}
BUILTIN_ROUTINE(display_get_frequency) {
    result_set_real(result, display_get_frequency_direct());
}
// Answers a constant 0 without asking the device.
BUILTIN_ROUTINE(display_get_orientation) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(display_set_size) {
    mode_result(result, display_set_size_direct(I(0), I(1)));
}
BUILTIN_ROUTINE(display_set_colordepth) {
    mode_result(result, display_set_colordepth_direct(I(0)));
}
BUILTIN_ROUTINE(display_set_frequency) {
    mode_result(result, display_set_frequency_direct(I(0)));
}
BUILTIN_ROUTINE(display_set_all) {
    mode_result(result, display_set_all_direct(I(0), I(1), I(2), I(3)));
}
// Shares its four arguments and their order with display_set_all, but does not go through
// mode_result: asking about a mode must not reset the device or release surfaces.
BUILTIN_ROUTINE(display_test_all) {
    result_set_real(result, display_test_all_direct(I(0), I(1), I(2), I(3)) ? 1 : 0);
}
// Stores the two settings without resetting here. They reach the device in device_reset, which
// checks the antialiasing level against the supported mask and applies the swap interval.
BUILTIN_ROUTINE(display_reset) {
    // Only the low byte counts: 258 & 0xFF is 2 and selects two samples, while -1 becomes 255,
    // which display_set_antialias_level turns into 0.
    display_set_antialias_level(I(0) & 0xFF);
    display_set_vsync_flag(arg_bool(args, 1));
    // Marks a reset as wanted. display_reset_device puts the countdown back to 0 when it succeeds,
    // so a mode change made in the meantime also settles this request.
    g_game_window.resize_countdown = 1;
}
BUILTIN_ROUTINE(display_mouse_get_x) {
    result_set_real(result, display_mouse_get_x_direct());
}
BUILTIN_ROUTINE(display_mouse_get_y) {
    result_set_real(result, display_mouse_get_y_direct());
}
BUILTIN_ROUTINE(display_mouse_set) {
    display_mouse_set_direct(I(0), I(1));
}
BUILTIN_ROUTINE(display_get_windows_vertex_buffer_method) {
    result_set_real(result, vertex_buffer_method_get());
}
// The answer is 0 whether or not the method was accepted; a script has to call the getter to learn
// which one is in use.
BUILTIN_ROUTINE(display_set_windows_vertex_buffer_method) {
    result_set_real(result, 0);
    // Geometry batched so far was gathered under the current method, so it is drawn before the
    // method can change. The flush happens even when the argument is then rejected.
    GraphicsFlush();
    const int method = I(0);
    // Values outside 0 to 2 are ignored: passing 3 leaves the method as it was.
    if (method >= 0 && method <= 2) vertex_buffer_method_set(method);
}
BUILTIN_ROUTINE(display_get_windows_alternate_sync) {
    result_set_real(result, g_graphics.display_device.alternate_sync ? 1 : 0);
}
// The device here always has what the alternate method needs, so the request is never refused.
BUILTIN_ROUTINE(display_set_windows_alternate_sync) {
    // As with the vertex buffer method, 0 is a fixed answer; the stored flag is read back through
    // display_get_windows_alternate_sync. device_create puts the flag back to false.
    result_set_real(result, 0);
    g_graphics.display_device.alternate_sync = arg_bool(args, 0);
    g_game_window.resize_countdown = 1;
}
// Accepts a call and ignores its arguments, for setters that have no effect here but still owe the
// script a number.
BUILTIN_ROUTINE(display_zero) {
    result_set_real(result, 0);
}

BUILTIN_ROUTINE(window_set_fullscreen) {
    window_set_fullscreen_direct(arg_bool(args, 0));
}
BUILTIN_ROUTINE(window_get_fullscreen) {
    result_set_real(result, window_get_fullscreen_direct() ? 1 : 0);
}
// Fixed at 1, which agrees with window_set_visible being bound to window_nothing: a script cannot
// hide the window through it.
BUILTIN_ROUTINE(window_get_visible) {
    result_set_real(result, 1);
}
// Shared by the setters that have no effect here. It leaves result untouched, unlike window_zero,
// which writes 0 for the matching getters.
BUILTIN_ROUTINE(window_nothing) {}
BUILTIN_ROUTINE(window_zero) {
    result_set_real(result, 0);
}
BUILTIN_ROUTINE(window_set_caption) {
    window_set_caption_direct(arg_string(args, 0));
}
BUILTIN_ROUTINE(window_get_caption) {
    result_set_text(result, window_get_caption_direct());
}
BUILTIN_ROUTINE(window_set_cursor) {
    window_set_cursor_direct(I(0));
}
BUILTIN_ROUTINE(window_get_cursor) {
    result_set_real(result, window_get_cursor_direct());
}
BUILTIN_ROUTINE(window_set_colour) {
    window_set_colour_direct(I(0));
}
BUILTIN_ROUTINE(window_get_colour) {
    // The cast to uint32_t keeps a colour with its top bit set from reaching the script as a
    // negative number: 0xFF0000FF reads as 4278190335, not -16776961.
    result_set_real(result, double(uint32_t(window_get_colour_direct())));
}
BUILTIN_ROUTINE(window_set_min_width) {
    window_set_min_width_direct(I(0));
}
BUILTIN_ROUTINE(window_set_max_width) {
    window_set_max_width_direct(I(0));
}
BUILTIN_ROUTINE(window_set_min_height) {
    window_set_min_height_direct(I(0));
}
BUILTIN_ROUTINE(window_set_max_height) {
    window_set_max_height_direct(I(0));
}
BUILTIN_ROUTINE(window_set_position) {
    window_set_position_direct(I(0), I(1));
}
BUILTIN_ROUTINE(window_set_size) {
    window_set_size_direct(I(0), I(1));
}
BUILTIN_ROUTINE(window_set_rectangle) {
    window_set_rectangle_direct(I(0), I(1), I(2), I(3));
}
BUILTIN_ROUTINE(window_center) {
    window_center_direct();
}
BUILTIN_ROUTINE(window_get_x) {
    result_set_real(result, window_get_x_direct());
}
BUILTIN_ROUTINE(window_get_y) {
    result_set_real(result, window_get_y_direct());
}
BUILTIN_ROUTINE(window_get_width) {
    result_set_real(result, window_get_width_direct());
}
BUILTIN_ROUTINE(window_get_height) {
    result_set_real(result, window_get_height_direct());
}
// Returns a flat array of reals, in the order window_get_visible_rects_direct puts them in
// numbers.
BUILTIN_ROUTINE(window_get_visible_rects) {
    std::vector<double> numbers;
    // Arguments are read as reals and cut toward zero, so 10.9 becomes 10 and -1.5 becomes -1.
    window_get_visible_rects_direct(int(arg_real(args, 0)), int(arg_real(args, 1)), int(arg_real(args, 2)),
                                    int(arg_real(args, 3)), numbers);
    // result is cleared first and has its array in place before the loop, because
    // array_slot_for_write works on the value itself.
    value_set_undefined(&result);
    result.kind = VALUE_ARRAY;
    result.array = shared_array_new(&result);
    // With no numbers the loop does not run, and the script still gets an array rather than
    // undefined. An element for which no slot is returned is skipped.
    for (size_t i = 0; i < numbers.size(); ++i)
        if (ScriptValue* slot = array_slot_for_write(&result, int32_t(i))) value_set_real(slot, numbers[i]);
}
BUILTIN_ROUTINE(window_mouse_get_x) {
    result_set_real(result, window_mouse_get_x_direct());
}
BUILTIN_ROUTINE(window_mouse_get_y) {
    result_set_real(result, window_mouse_get_y_direct());
}
BUILTIN_ROUTINE(window_mouse_set) {
    window_mouse_set_direct(I(0), I(1));
}
BUILTIN_ROUTINE(window_view_mouse_get_x) {
    result_set_real(result, window_view_mouse_get_x_direct(I(0)));
}
BUILTIN_ROUTINE(window_view_mouse_get_y) {
    result_set_real(result, window_view_mouse_get_y_direct(I(0)));
}
// Takes no view index from the script, unlike window_view_mouse_get_x, and passes a fixed 0 to
// mouse_room_x.
BUILTIN_ROUTINE(window_views_mouse_get_x) {
    result_set_real(result, mouse_room_x(0));
}
BUILTIN_ROUTINE(window_views_mouse_get_y) {
    result_set_real(result, mouse_room_y(0));
}

#undef I

}  // namespace

// Adding a built-in takes both a routine above and a row here. Names may share a routine: the
// colour and color spellings do, as do the setters without effect.
void register_display_functions(const BuiltinContext& builtins) {
    // The third field is the argument count and has to cover the highest index the routine reads:
    // display_set_all reads I(3), so its row says 4. Static storage keeps the rows valid after
    // this call returns.
    static constexpr BuiltinEntry kEntries[] = {
        {"display_get_width", F_display_get_width, 0, 0},
        {"display_get_height", F_display_get_height, 0, 0},
        {"display_get_colordepth", F_display_get_colordepth, 0, 0},
        {"display_get_frequency", F_display_get_frequency, 0, 0},
        {"display_get_orientation", F_display_get_orientation, 0, 0},
        {"display_set_size", F_display_set_size, 2, 0},
        {"display_set_colordepth", F_display_set_colordepth, 1, 0},
        {"display_set_frequency", F_display_set_frequency, 1, 0},
        {"display_set_all", F_display_set_all, 4, 0},
        {"display_test_all", F_display_test_all, 4, 0},
        {"display_reset", F_display_reset, 2, 0},
        {"display_mouse_get_x", F_display_mouse_get_x, 0, 0},
        {"display_mouse_get_y", F_display_mouse_get_y, 0, 0},
        {"display_mouse_set", F_display_mouse_set, 2, 0},
        {"display_get_windows_vertex_buffer_method", F_display_get_windows_vertex_buffer_method, 0, 0},
        {"display_set_windows_vertex_buffer_method", F_display_set_windows_vertex_buffer_method, 1, 0},
        {"display_get_windows_alternate_sync", F_display_get_windows_alternate_sync, 0, 0},
        {"display_set_windows_alternate_sync", F_display_set_windows_alternate_sync, 1, 0},
        {"display_set_ui_visibility", F_display_zero, 1, 0},
        {"window_set_fullscreen", F_window_set_fullscreen, 1, 0},
        {"window_get_fullscreen", F_window_get_fullscreen, 0, 0},
        {"window_get_visible", F_window_get_visible, 0, 0},
        {"window_set_visible", F_window_nothing, 1, 0},
        {"window_set_showborder", F_window_nothing, 1, 0},
        {"window_set_showicons", F_window_nothing, 1, 0},
        {"window_set_stayontop", F_window_nothing, 1, 0},
        {"window_set_sizeable", F_window_nothing, 1, 0},
        {"window_get_showborder", F_window_zero, 0, 0},
        {"window_get_showicons", F_window_zero, 0, 0},
        {"window_get_stayontop", F_window_zero, 0, 0},
        {"window_get_sizeable", F_window_zero, 0, 0},
        {"window_default", F_window_nothing, 0, 0},
        {"window_set_caption", F_window_set_caption, 1, 0},
        {"window_get_caption", F_window_get_caption, 0, 0},
        {"window_set_cursor", F_window_set_cursor, 1, 0},
        {"window_get_cursor", F_window_get_cursor, 0, 0},
        {"window_set_colour", F_window_set_colour, 1, 0},
        {"window_set_color", F_window_set_colour, 1, 0},
        {"window_get_colour", F_window_get_colour, 0, 0},
        {"window_get_color", F_window_get_colour, 0, 0},
        {"window_set_min_width", F_window_set_min_width, 1, 0},
        {"window_set_max_width", F_window_set_max_width, 1, 0},
        {"window_set_min_height", F_window_set_min_height, 1, 0},
        {"window_set_max_height", F_window_set_max_height, 1, 0},
        {"window_set_position", F_window_set_position, 2, 0},
        {"window_set_size", F_window_set_size, 2, 0},
        {"window_set_rectangle", F_window_set_rectangle, 4, 0},
        {"window_center", F_window_center, 0, 0},
        {"window_get_x", F_window_get_x, 0, 0},
        {"window_get_y", F_window_get_y, 0, 0},
        {"window_get_width", F_window_get_width, 0, 0},
        {"window_get_height", F_window_get_height, 0, 0},
        {"window_get_visible_rects", F_window_get_visible_rects, 4, 0},
        {"window_mouse_get_x", F_window_mouse_get_x, 0, 0},
        {"window_mouse_get_y", F_window_mouse_get_y, 0, 0},
        {"window_mouse_set", F_window_mouse_set, 2, 0},
        {"window_view_mouse_get_x", F_window_view_mouse_get_x, 1, 0},
        {"window_view_mouse_get_y", F_window_view_mouse_get_y, 1, 0},
        {"window_views_mouse_get_x", F_window_views_mouse_get_x, 0, 0},
        {"window_views_mouse_get_y", F_window_views_mouse_get_y, 0, 0},
        {"window_view_mouse_set", F_window_nothing, 3, 0},
        {"window_views_mouse_set", F_window_nothing, 2, 0},
    };
    add_builtins(builtins, kEntries);
}
