// The unarmed fighter: aims at the ship once, sheds its fall, then turns back down and speeds up;
// it drops medals and leaves no wreck.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1noshot, Create, 0) {
    fighter::create(self, 1, 2, false);
}

GAME_EVENT(obj_en1noshot, Step, 0) {
    fighter::opening(self);
    if (self[var::timer] > 15 && game::truth(call(builtin_fn::instance_exists, obj_player))) {
        self[var::p] =
            call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player);
        const Target p = on(ScriptValue(self[var::p]));
        if (self[var::lock] == 0) {
            self[builtin_var::direction] = call(builtin_fn::point_direction, self[builtin_var::x],
                                                self[builtin_var::y], p[builtin_var::x], p[builtin_var::y]);
            self[var::lock] = 1;
        }
        if (self[builtin_var::vspeed] > 1) self[builtin_var::vspeed] -= 0.01;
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
        if (self[builtin_var::direction] == 270) self[builtin_var::speed] += 0.05;
    }
}

GAME_EVENT(obj_en1noshot, Other, 25) {
    fighter::die(self, obj_medal, false);
}
