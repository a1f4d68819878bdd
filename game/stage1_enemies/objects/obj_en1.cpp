// The small fighter: two volleys on the way down (aimed at the top threat level), then banks away.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_en1, Create, 0) {
    fighter::create(self, 10, 2, true);
}

GAME_EVENT(obj_en1, Step, 0) {
    fighter::opening(self);
    // Taken on every step and in both modes, though only the level 3 volley reads the aim.
    self[var::target] = instance_nearest(x(self), y(self), obj_hitbox);
    self[var::aim] = fighter::direction_to(self, self[var::target]);
    if (fighter::mode_is(self, 1)) {
        fighter::count_step(self);
        if (self[var::shot_timer] >= 5) {
            const ScriptValue at_x = x(self), at_y = y(self) + 16;
            // The count drops after each volley, so the first leaves at speed 2 + 2 = 4 and the
            // second at 2 + 1 = 3.
            const ScriptValue shot_speed = 2 + self[var::num_of_shots];
            const ScriptValue heading = direction(self), aim = self[var::aim];
            auto shot = [&](int32_t object, const ScriptValue& direction) {
                script(pvl_Script_scr_basicshot, at_x, at_y, object, shot_speed, direction);
            };
            if (global[var::threatlevel] == 1) {
                shot(obj_bullet2, heading);
            } else if (global[var::threatlevel] == 2) {
                shot(obj_bullet2, heading);
                shot(obj_bullet4, heading - 1);
                shot(obj_bullet4, heading + 1);
            } else if (global[var::threatlevel] == 3) {
                shot(obj_bullet2, aim);
                // Together with the middle shot this makes a narrow fan at -3, -1, 0, 1 and 3
                // degrees from the aim.
                for (const double d : {-1.0, 1.0, -3.0, 3.0}) shot(obj_bullet4, aim + d);
            }
            // Pose and count change at any threat level, so the fighter moves on to mode 2 even
            // when no branch above fired.
            image_index(self) = 2;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) self[var::mode] = 2;
    }
    // A separate test, not an else, so the bank can begin on the very step of the last volley.
    if (fighter::mode_is(self, 2)) {
        fighter::bank_away(self);
    }
}

GAME_EVENT(obj_en1, Other, 25) {
    fighter::die(self, obj_coin, true);
}
