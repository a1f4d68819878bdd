// The small fighter: two volleys on the way down (aimed at the top threat level), then banks away.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1, Create, 0) {
    fighter::create(self, 10, 2, true);
}

GAME_EVENT(obj_en1, Step, 0) {
    fighter::opening(self);
    self[var::target] =
        call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_hitbox);
    self[var::aim] = fighter::direction_to(self, self[var::target]);
    if (fighter::mode_is(self, 1)) {
        fighter::count_step(self);
        if (self[var::shot_timer] >= 5) {
            const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y] + 16;
            const ScriptValue speed = 2 + self[var::num_of_shots];
            const ScriptValue heading = self[builtin_var::direction], aim = self[var::aim];
            auto shot = [&](int32_t object, const ScriptValue& direction) {
                script(pvl_Script_scr_basicshot, x, y, object, speed, direction);
            };
            if (global[var::threatlevel] == 1) {
                shot(obj_bullet2, heading);
            } else if (global[var::threatlevel] == 2) {
                shot(obj_bullet2, heading);
                shot(obj_bullet4, heading - 1);
                shot(obj_bullet4, heading + 1);
            } else if (global[var::threatlevel] == 3) {
                shot(obj_bullet2, aim);
                for (const double d : {-1.0, 1.0, -3.0, 3.0}) shot(obj_bullet4, aim + d);
            }
            self[builtin_var::image_index] = 2;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    }
    if (fighter::mode_is(self, 2)) {
        fighter::bank_away(self);
    }
}

GAME_EVENT(obj_en1, Other, 25) {
    fighter::die(self, obj_coin, true);
}
