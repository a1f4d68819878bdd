/*
 * Script built-ins that write and read the gesture recognisers' settings, with a setter and a
 * getter for each field. The routines reach the one shared GestureSettings through S(), so a write
 * is seen by recognisers already running at their next update and lasts until gesture_reset. Times
 * cross as seconds and are held as whole microseconds; distances, speeds and angles are held as
 * floats. No routine here clamps its value, so zero and negative settings are stored as given.
 */
#include "engine/io/gesture_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/function_common.h"
#include "engine/io/gestures.h"

namespace {

GestureSettings& S() {
    return gesture_settings();
}

// Seconds given as a real, held in microseconds.
int64_t Microseconds(ScriptValue* args) {
    // The cast drops any part of a microsecond: 0.25 becomes 250000 and 0.0000015 becomes 1.
    return int64_t(arg_real(args, 0) * 1000000.0);
}

BUILTIN_ROUTINE(gesture_drag_time) {
    S().drag_time = Microseconds(args);
}
BUILTIN_ROUTINE(gesture_drag_distance) {
    // Held as a float, so the getter hands back the nearest float: 0.1 reads as about
    // 0.1000000015.
    S().drag_distance = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_flick_speed) {
    S().flick_speed = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_double_tap_time) {
    S().double_tap_time = Microseconds(args);
}
BUILTIN_ROUTINE(gesture_double_tap_distance) {
    S().double_tap_distance = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_pinch_distance) {
    S().pinch_distance = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_pinch_angle_towards) {
    S().pinch_angle_towards = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_pinch_angle_away) {
    S().pinch_angle_away = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_rotate_time) {
    S().rotate_time = Microseconds(args);
}
BUILTIN_ROUTINE(gesture_rotate_angle) {
    S().rotate_angle = arg_float(args, 0);
}
BUILTIN_ROUTINE(gesture_tap_count) {
    // When on, each tap is raised at once with a running count; when off, a single tap is held
    // back until the double-tap check is over.
    S().tap_count = arg_bool(args, 0);
}
BUILTIN_ROUTINE(gesture_get_drag_time) {
    // Undoes Microseconds: the default of 160000 reads as 0.16.
    result_set_real(result, double(S().drag_time) / 1000000.0);
}
BUILTIN_ROUTINE(gesture_get_drag_distance) {
    result_set_real(result, S().drag_distance);
}
BUILTIN_ROUTINE(gesture_get_flick_speed) {
    result_set_real(result, S().flick_speed);
}
BUILTIN_ROUTINE(gesture_get_double_tap_time) {
    result_set_real(result, double(S().double_tap_time) / 1000000.0);
}
BUILTIN_ROUTINE(gesture_get_double_tap_distance) {
    result_set_real(result, S().double_tap_distance);
}
BUILTIN_ROUTINE(gesture_get_pinch_distance) {
    result_set_real(result, S().pinch_distance);
}
BUILTIN_ROUTINE(gesture_get_pinch_angle_towards) {
    result_set_real(result, S().pinch_angle_towards);
}
BUILTIN_ROUTINE(gesture_get_pinch_angle_away) {
    result_set_real(result, S().pinch_angle_away);
}
BUILTIN_ROUTINE(gesture_get_rotate_time) {
    result_set_real(result, double(S().rotate_time) / 1000000.0);
}
BUILTIN_ROUTINE(gesture_get_rotate_angle) {
    result_set_real(result, S().rotate_angle);
}
BUILTIN_ROUTINE(gesture_get_tap_count) {
    // Scripts get the flag as a real, 1 or 0.
    result_set_real(result, S().tap_count ? 1 : 0);
}

}  // namespace

void register_gesture_functions(const BuiltinContext& builtins) {
    // The third value matches the arguments a routine reads: 1 for the setters, which take
    // argument 0, and 0 for the getters. A new entry must keep the two in step.
    static constexpr BuiltinEntry kEntries[] = {
        {"gesture_drag_time", F_gesture_drag_time, 1},
        {"gesture_drag_distance", F_gesture_drag_distance, 1},
        {"gesture_flick_speed", F_gesture_flick_speed, 1},
        {"gesture_double_tap_time", F_gesture_double_tap_time, 1},
        {"gesture_double_tap_distance", F_gesture_double_tap_distance, 1},
        {"gesture_pinch_distance", F_gesture_pinch_distance, 1},
        {"gesture_pinch_angle_towards", F_gesture_pinch_angle_towards, 1},
        {"gesture_pinch_angle_away", F_gesture_pinch_angle_away, 1},
        {"gesture_rotate_time", F_gesture_rotate_time, 1},
        {"gesture_rotate_angle", F_gesture_rotate_angle, 1},
        {"gesture_tap_count", F_gesture_tap_count, 1},
        {"gesture_get_drag_time", F_gesture_get_drag_time, 0},
        {"gesture_get_drag_distance", F_gesture_get_drag_distance, 0},
        {"gesture_get_flick_speed", F_gesture_get_flick_speed, 0},
        {"gesture_get_double_tap_time", F_gesture_get_double_tap_time, 0},
        {"gesture_get_double_tap_distance", F_gesture_get_double_tap_distance, 0},
        {"gesture_get_pinch_distance", F_gesture_get_pinch_distance, 0},
        {"gesture_get_pinch_angle_towards", F_gesture_get_pinch_angle_towards, 0},
        {"gesture_get_pinch_angle_away", F_gesture_get_pinch_angle_away, 0},
        {"gesture_get_rotate_time", F_gesture_get_rotate_time, 0},
        {"gesture_get_rotate_angle", F_gesture_get_rotate_angle, 0},
        {"gesture_get_tap_count", F_gesture_get_tap_count, 0},
    };
    add_builtins(builtins, kEntries);
}
