// The diving fighter: steers at the ship from its 16th step, strikes the firing pose twice without
// firing, then banks away while still steering. Steering after a ship above it, it can leave the
// view at the top: once wholly above the view and still climbing, it is gone.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1b, Create, 0) {
    fighter::create(self, 10, 3, true);
}

GAME_EVENT(obj_en1b, Step, 0) {
    fighter::opening(self);
    if (self[var::timer] > 15 && game::truth(call(builtin_fn::instance_exists, obj_player))) {
        self[var::p] =
            call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player);
        const Target p = on(ScriptValue(self[var::p]));
        if (self[var::lock] == 0)
            self[builtin_var::direction] = call(builtin_fn::point_direction, self[builtin_var::x],
                                                self[builtin_var::y], p[builtin_var::x], p[builtin_var::y]);
        if (self[builtin_var::speed] > 1) self[builtin_var::speed] -= 0.005;
    }
    if (fighter::mode_is(self, 1)) {
        fighter::count_step(self);
        if (self[var::shot_timer] >= 5) {
            self[builtin_var::image_index] = 2;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    }
    if (fighter::mode_is(self, 2)) {
        fighter::bank_away(self);
    }
    if (self[builtin_var::vspeed] < 0 && !fighter::on_screen() &&
        self[builtin_var::y] < global[var::yview] - self[builtin_var::sprite_width])
        call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_en1b, Other, 25) {
    fighter::die(self, obj_coin, true);
}
