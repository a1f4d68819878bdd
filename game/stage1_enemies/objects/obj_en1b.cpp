// The diving fighter: steers at the ship from its 16th step, strikes the firing pose twice without
// firing, then banks away while still steering. Steering after a ship above it, it can leave the
// view at the top: once wholly above the view and still climbing, it is gone.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1b, Create, 0) {
    fighter::create(self, 10, 3, true);
}

GAME_EVENT(obj_en1b, Step, 0) {
    fighter::opening(self);
    fighter::home(self);
    if (fighter::mode_is(self, 1)) fighter::pose_twice(self);
    if (fighter::mode_is(self, 2)) {
        fighter::bank_away(self);
    }
    if (vspeed(self) < 0 && !fighter::on_screen() && y(self) < global[var::yview] - sprite_width(self))
        instance_destroy();
}

GAME_EVENT(obj_en1b, Other, 25) {
    fighter::die(self, obj_coin, true);
}
