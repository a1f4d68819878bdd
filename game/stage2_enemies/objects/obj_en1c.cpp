// The stage-2 small fighter: turns once toward the ship and keeps speeding up, flashes twice well
// inside the view, then veers off low on the screen; shot down it throws one bullet at the ship.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1c, Create, 0) {
    fighter::create(self, 10, 3, true);
}

GAME_EVENT(obj_en1c, Step, 0) {
    fighter::opening(self);
    if (self[var::timer] > 1 && instance_exists(obj_hitbox)) {
        self[var::p] = instance_nearest(x(self), y(self), obj_hitbox);
        if (self[var::lock] == 0) {
            const Target p = on(ScriptValue(self[var::p]));
            direction(self) = point_direction(x(self), y(self), x(p), y(p));
            self[var::lock] = 1;
        }
        speed(self) += 0.02;
    }
    if (fighter::mode_is(self, 1))
        fighter::pose_twice(self);
    else if (fighter::mode_is(self, 2))
        fighter::bank_away(self);
}

GAME_EVENT(obj_en1c, Other, 25) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(at_x, at_y, obj_explosion);
    instance_create(at_x, at_y, obj_coin);
    instance_create(at_x, at_y, obj_coin);
    // The parting shot goes at the ship, straight down with none in play.
    self[var::aim] = 270;
    if (instance_exists(obj_hitbox)) {
        self[var::target] = instance_nearest(at_x, at_y, obj_hitbox);
        const Target target = on(ScriptValue(self[var::target]));
        self[var::aim] = point_direction(at_x, at_y, x(target), y(target));
    }
    script(pvl_Script_scr_basicshot, at_x, at_y, obj_bullet2, 3, self[var::aim]);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
    const ScriptValue wreck_speed = random_range(0.1, 0.5);
    const ScriptValue heading = direction(self) + random_range(-5, 5);
    script(pvl_Script_scr_basicshot_nia, at_x, at_y, obj_en1fried, wreck_speed, heading);
    instance_destroy();
}
