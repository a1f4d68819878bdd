// The otaku: aims at the ship once, fires two volleys, then peels away and speeds up.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_otaku, Create, 0) {
    self[var::enemyHP] = 20;
    call(builtin_fn::event_inherited);
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    self[builtin_var::speed] = 2;
    self[builtin_var::direction] = 270;
    self[builtin_var::image_speed] = 0;
    for (const int32_t v : {var::choice, var::timer, var::shot_timer, var::lock, var::thr_timer}) self[v] = 0;
    self[var::num_of_shots] = 2;
    self[var::mode] = 1;
}

GAME_EVENT(obj_otaku, Step, 0) {
    self[builtin_var::image_angle] = self[builtin_var::direction];
    fighter::exhaust(self);
    if (!fighter::on_screen() && self[builtin_var::y] > global[var::yview] + self[builtin_var::sprite_width])
        call(builtin_fn::instance_destroy);
    self[var::timer] += 1;
    if (self[var::timer] < 15 && fighter::on_screen() && self[builtin_var::y] > global[var::yview] + 42)
        self[builtin_var::image_index] = 1;
    if (self[var::timer] > 15) {
        self[builtin_var::image_index] = 2;
        if (game::truth(call(builtin_fn::instance_exists, obj_player))) {
            self[var::p] =
                call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player);
            if (self[var::lock] == 0) {
                self[builtin_var::direction] = fighter::direction_to(self, self[var::p]);
                self[var::lock] = 1;
            }
        }
    }
    if (fighter::mode_is(self, 1)) {
        if (fighter::on_screen() &&
            self[builtin_var::y] > global[var::yview] + self[builtin_var::sprite_width])
            self[var::shot_timer] += 1;
        if (self[var::shot_timer] >= 5) {
            const ScriptValue heading = self[builtin_var::direction];
            auto shot = [&](double turn) {
                script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y], obj_bullet1, 4,
                       heading + turn);
            };
            if (global[var::threatlevel] == 1) {
                shot(0);
            } else if (global[var::threatlevel] == 2) {
                for (const double d : {0.0, -22.0, 22.0}) shot(d);
            } else if (global[var::threatlevel] == 3) {
                for (const double d : {0.0, -15.0, 15.0, -25.0, 25.0}) shot(d);
            }
            script(pvl_Script_scr_playsnd, snd_en_shot1, 1);
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::num_of_shots] == 0) {
            self[var::choice] = call(builtin_fn::choose, 0, 1);
            self[var::mode] = 2;
        }
    } else if (fighter::mode_is(self, 2)) {
        const double exit = self[var::choice] == 0 ? 225 : self[var::choice] == 1 ? 315 : -1;
        if (exit >= 0) {
            script(pvl_Script_scr_turntoangle, exit, 3);
            if (self[builtin_var::direction] == exit) self[builtin_var::speed] += 0.1;
        }
    }
}

GAME_EVENT(obj_otaku, Other, 25) {
    const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
    script(pvl_Script_scr_addscore, 100, 180, 1);
    call(builtin_fn::instance_create, x, y, obj_explosion);
    call(builtin_fn::instance_create, x, y, obj_coin);
    self[var::b] = call(builtin_fn::instance_create, x, y, obj_coin);
    on(ScriptValue(self[var::b]))[builtin_var::hspeed] = call(builtin_fn::random_range, -0.5, 0.5);
    self[var::boom] = call(builtin_fn::choose, snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
    script(pvl_Script_scr_basicshot_nia, x, y, obj_otakufried, call(builtin_fn::random_range, 0.1, 0.5),
           self[builtin_var::direction] + call(builtin_fn::random_range, -5, 5));
    call(builtin_fn::instance_destroy);
}
