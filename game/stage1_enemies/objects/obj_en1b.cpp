// The diving fighter: steers at the ship from its 16th step, strikes the firing pose twice without
// firing, then banks away while still steering. Steering after a ship above it, it can leave the
// view at the top: once wholly above the view and still climbing, it is gone.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1b, Create, 0) {
    fighter::create(self, 10, 3, true);
}

GAME_EVENT(obj_en1b, Step, 0) {
    fighter::opening(self);
    if (self[var::timer] > 15 && instance_exists(obj_player)) {
        self[var::p] = instance_nearest(x(self), y(self), obj_player);
        const Target p = on(ScriptValue(self[var::p]));
        if (self[var::lock] == 0) direction(self) = point_direction(x(self), y(self), x(p), y(p));
        if (speed(self) > 1) speed(self) -= 0.005;
    }
    if (fighter::mode_is(self, 1)) {
        fighter::count_step(self);
        if (self[var::shot_timer] >= 5) {
            image_index(self) = 2;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    }
    if (fighter::mode_is(self, 2)) {
        fighter::bank_away(self);
    }
    if (vspeed(self) < 0 && !fighter::on_screen() && y(self) < global[var::yview] - sprite_width(self))
        instance_destroy();
}

GAME_EVENT(obj_en1b, Other, 25) {
    fighter::die(self, obj_coin, true);
}
