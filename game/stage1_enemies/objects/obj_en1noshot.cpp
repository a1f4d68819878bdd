// The unarmed fighter: aims at the ship once, sheds its fall, then turns back down and speeds up;
// it drops medals and leaves no wreck.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1noshot, Create, 0) {
    fighter::create(self, 1, 2, false);
}

GAME_EVENT(obj_en1noshot, Step, 0) {
    fighter::opening(self);
    if (self[var::timer] > 15 && instance_exists(obj_player)) {
        self[var::p] = instance_nearest(x(self), y(self), obj_player);
        const Target p = on(ScriptValue(self[var::p]));
        if (self[var::lock] == 0) {
            direction(self) = point_direction(x(self), y(self), x(p), y(p));
            self[var::lock] = 1;
        }
        if (vspeed(self) > 1) vspeed(self) -= 0.01;
    }
    if (fighter::mode_is(self, 1)) {
        fighter::count_step(self);
        if (self[var::shot_timer] >= 10) {
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    }
    if (fighter::mode_is(self, 2)) {
        script(pvl_Script_scr_turntoangle, 270, 2);
        if (direction(self) == 270) speed(self) += 0.05;
    }
}

GAME_EVENT(obj_en1noshot, Other, 25) {
    fighter::die(self, obj_medal, false);
}
