// The room transition: covers the screen, changes room once it is covered, uncovers it in the new
// room and removes itself. Mode 1 is the tile wipe (drawn and advanced by qztrans2_scr), mode 2 a
// fade through one colour. scr_trans makes the single instance and fills its input_ variables.

#include "game/common/game_code.h"

namespace {

// The wipe's phases, as qztrans2_scr and this object hand them to each other.
constexpr double kCovered = 1.1;
constexpr double kUncover = 1;
constexpr double kWipeEnded = 2;

// At the middle of the transition: a paused screen is unpaused first.
void change_room(code::Inst self) {
    global[var::prevroom] = room();
    if (global[var::paused] > 0.5) script(pvl_Script_scr_unpause);
    call(builtin_fn::room_goto, self[var::input_room]);
    global[var::levelend] = 0;
}

}  // namespace

GAME_EVENT(obj_trans, Create, 0) {
    global[var::levelend] = 1;
    self[var::timer] = 0;
    self[var::mode] = 0;
    self[var::alpha] = 0;
    image_index(self) = 0;
    image_speed(self) = 0;
    script(pvl_Script_qztrans2_scr, 0);
}

GAME_EVENT(obj_trans, Step, 0) {
    const double mode = call(builtin_fn::floor, self[var::mode]).real;
    const bool first_half = global[var::levelend] == 1;
    if (mode == 0) {
        self[var::mode] = self[var::input_mode];
    } else if (mode == 1 && first_half) {
        if (self[var::tr_start] == 1 && self[var::qztr_xphase] == kCovered) {
            self[var::timer] += 1;
            if (self[var::timer] >= self[var::input_delay]) {
                change_room(self);
                self[var::timer] = 0;
                self[var::qztr_xphase] = kUncover;
            }
        }
        if (self[var::tr_start] == 0) self[var::tr_start] = 1;
    } else if (mode == 1) {
        self[var::timer] += 1;
        if (self[var::tr_start] == 2 && self[var::qztr_endx] == kWipeEnded) {
            instance_destroy();
            return;
        }
        if (self[var::tr_start] == 1 && self[var::timer] > 0) self[var::tr_start] = 2;
    } else if (mode == 2 && first_half) {
        if (self[var::alpha] < 1)
            self[var::alpha] += self[var::input_speed1];
        else
            self[var::timer] += 1;
        if (self[var::timer] > self[var::input_delay]) change_room(self);
    } else if (mode == 2) {
        self[var::alpha] -= self[var::input_speed2];
        if (self[var::alpha] <= 0) instance_destroy();
    }
}

// The drawing colour and alpha in force before are in force again afterwards.
GAME_EVENT(obj_trans, Draw, 0) {
    const ScriptValue alpha = call(builtin_fn::draw_get_alpha);
    const ScriptValue colour = call(builtin_fn::draw_get_colour);
    if (sprite_index(self) == -1) {
        draw_set_colour(self[var::input_sprite]);
        draw_set_alpha(call(builtin_fn::clamp, self[var::alpha], 0, 1));
    }
    if (self[var::mode] == 1 && self[var::tr_start] > 0) script(pvl_Script_qztrans2_scr, 1);
    if (self[var::mode] == 2)
        draw_rectangle(global[var::xview], global[var::yview], global[var::xview] + 240,
                       global[var::yview] + 320, 0);
    draw_set_alpha(alpha);
    draw_set_colour(colour);
}
