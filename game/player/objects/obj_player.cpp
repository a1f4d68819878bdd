// The base of the ships: movement from the input flags at the ship's two speeds, banking, the
// view clamp, the aura while SHOT is held and the medal magnet while FOCUS is held.

#include "game/common/game_code.h"

GAME_EVENT(obj_player, Create, 0) {
    self[var::frame] = 0;
    self[var::timer] = 0;
    self[var::aura] = -1;
    self[var::magnet] = -1;
    self[var::auramade] = 0;
    self[var::magnetmade] = 0;
}

namespace {

// Whether the instance a handle names exists; -1 (none yet) would name the ship itself.
bool held_exists(const ScriptValue& handle) {
    return handle >= 0 && instance_exists(handle);
}

void move(Inst self) {
    const bool focus = global[var::button3] == 1;
    const ScriptValue straight = focus ? global[var::slowshipspeed] : global[var::shipspeed];
    const ScriptValue diagonal = focus ? global[var::sldiagspeed] : global[var::diagspeed];
    const int h = (global[var::jright] == 1) - (global[var::jleft] == 1);
    const int v = (global[var::jdown] == 1) - (global[var::jup] == 1);
    const ScriptValue step = h != 0 && v != 0 ? diagonal : straight;
    if (h != 0) x(self) += step * h;
    if (v != 0) y(self) += step * v;
}

// The ring follows the ship while FOCUS is held and shrinks away when it is let go.
void keep_magnet(Inst self) {
    const bool exists = held_exists(self[var::magnet]);
    if (global[var::button3] == 1) {
        if (self[var::magnetmade] == 0) {
            self[var::magnet] = instance_create(x(self), y(self), obj_medalmagnet);
            self[var::magnetmade] = 1;
        } else if (exists) {
            on(self[var::magnet])[var::shrink] = 0;
        }
    } else if (exists) {
        on(self[var::magnet])[var::shrink] = 1;
    } else {
        self[var::magnetmade] = 0;
    }
    if (self[var::magnetmade] == 1 && held_exists(self[var::magnet])) {
        x(on(self[var::magnet])) = x(self);
        y(on(self[var::magnet])) = y(self);
    }
}

void keep_aura(Inst self) {
    const bool exists = held_exists(self[var::aura]);
    if (global[var::button1] == 1) {
        if (!exists) {
            self[var::aura] = instance_create(x(self), y(self), obj_aurashot);
            self[var::auramade] = 1;
        }
        x(on(self[var::aura])) = x(self);
        y(on(self[var::aura])) = y(self);
    } else if (exists) {
        WITH(self[var::aura]) {
            instance_destroy();
        }
        self[var::auramade] = 0;
    }
}

void clamp_to_view(Inst self) {
    const ScriptValue left = global[var::xview] + 16, right = global[var::xview] + 224;
    const ScriptValue top = global[var::yview] + 16, bottom = global[var::yview] + 304;
    if (x(self) < left) x(self) = left;
    if (x(self) > right) x(self) = right;
    if (y(self) < top) y(self) = top;
    if (y(self) > bottom) y(self) = bottom;
}

// Frame 2 is level; 0 banks left and 4 right.
void bank(Inst self) {
    const bool left = global[var::jleft] == 1, right = global[var::jright] == 1;
    const Var frame = image_index(self);
    const ScriptValue rate = self[var::bank_spd];
    if (left && !right) {
        if (frame > 0.2) image_index(self) -= rate;
    } else if (right && !left) {
        if (frame < 3.8) image_index(self) += rate;
    } else if (frame <= 2) {
        image_index(self) += rate;
    } else {
        image_index(self) -= rate;
    }
}

}  // namespace

GAME_EVENT(obj_player, Step, 0) {
    if (!instance_exists(obj_hitbox)) return;
    script(pvl_Script_scr_input);
    move(self);
    keep_magnet(self);
    keep_aura(self);
    clamp_to_view(self);
    bank(self);
}
