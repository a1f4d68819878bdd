// Placeholders for scripts that are built elsewhere: the transition launcher, the tile wipe, the
// unpause and the text drawing state. Just enough for the transition object to run its course.

#include "game/common/game_code.h"

namespace {

constexpr int kWipeCalls = 51;

}  // namespace

// scr_trans(room, mode, sprite or colour, speed1, speed2, delay)
GAME_SCRIPT(scr_trans) {
    if (game::truth(call(builtin_fn::instance_exists, obj_trans))) return 0;
    const ScriptValue made =
        call(builtin_fn::instance_create, global[var::xview], global[var::yview], obj_trans);
    constexpr int32_t kInputs[] = {var::input_room,   var::input_mode,   var::input_sprite,
                                   var::input_speed1, var::input_speed2, var::input_delay};
    for (int i = 0; i < 6; ++i) on(made)[kInputs[i]] = argument[i];
    global[var::nextroom] = on(made)[var::input_room];
    return 0;
}

// qztrans2_scr(0) resets the wipe; qztrans2_scr(1) advances it: covered after a fixed number of
// calls, then a hold of one call once told to go on, then uncovered as long.
GAME_SCRIPT(qztrans2_scr) {
    if (argument[0] == 0) {
        self[var::tr_start] = 0;
        self[var::qztr_xphase] = 0;
        self[var::qztr_endx] = 0;
        self[var::qztr_count] = 0;
        self[builtin_var::image_speed] = 0.25;
        return 0;
    }
    self[var::qztr_count] += 1;
    if (self[var::qztr_xphase] == 0 && self[var::qztr_count] >= kWipeCalls) {
        self[var::qztr_xphase] = 1.1;
        self[var::qztr_count] = 0;
    } else if (self[var::qztr_xphase] == 1 && self[var::qztr_count] >= 1) {
        self[var::qztr_xphase] = 2;
        self[var::qztr_count] = 0;
    } else if (self[var::qztr_xphase] == 2 && self[var::qztr_count] >= kWipeCalls) {
        self[var::qztr_xphase] = 3;
        self[var::qztr_endx] = 2;
    }
    return 0;
}

GAME_SCRIPT(scr_unpause) {
    global[var::paused] = 0;
    return 0;
}

// scr_draw_vars(font, halign, colour)
GAME_SCRIPT(scr_draw_vars) {
    call(builtin_fn::draw_set_font, argument[0]);
    call(builtin_fn::draw_set_halign, argument[1]);
    call(builtin_fn::draw_set_colour, argument[2]);
    return 0;
}

// scr_view_vars(): view 0's corner into xview and yview.
GAME_SCRIPT(scr_view_vars) {
    global[var::xview] = self[builtin_var::view_xview][0];
    global[var::yview] = self[builtin_var::view_yview][0];
    return 0;
}
