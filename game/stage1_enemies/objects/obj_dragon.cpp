// The dragon: sinks in braking, fires one radial burst and six aimed volleys, then veers off to a
// side of the view, speeding up.

#include "game/stage1_enemies/fighter.h"

GAME_EVENT(obj_dragon, Create, 0) {
    self[var::enemyHP] = 100;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    for (const int32_t v : {var::shot_timer, var::shot_timer2, var::mode, var::choice}) self[v] = 0;
    self[var::num_of_shots] = 4;
    self[var::num_of_shots2] = 6;
    speed(self) = 1.5;
    direction(self) = 270;
    self[var::thr_timer] = 0;
}

GAME_EVENT(obj_dragon, Step, 0) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    fighter::exhaust(self);
    if (x(self) < global[var::xview] - 30) instance_destroy();
    if (x(self) > global[var::xview] + 270) instance_destroy();
    if (y(self) > global[var::yview] + 320 + sprite_height(self)) instance_destroy();
    if (fighter::mode_is(self, 0)) {
        if (speed(self) > 1) speed(self) -= 0.05;
        if (y(self) > global[var::yview] + sprite_width(self) / 2) self[var::mode] = 1;
    } else if (fighter::mode_is(self, 1)) {
        self[var::target] = instance_nearest(x(self), y(self), obj_hitbox);
        self[var::aim] = fighter::direction_to(self, self[var::target]);
        if (fighter::on_screen()) {
            self[var::shot_timer] += 1;
            self[var::shot_timer2] += 1;
        }
        const ScriptValue at_x = x(self), at_y = y(self), aim = self[var::aim];
        if (self[var::shot_timer] >= 20 && self[var::num_of_shots] > 0) {
            auto burst = [&](std::initializer_list<double> angles) {
                for (const double angle : angles)
                    script(pvl_Script_scr_basicshot, at_x, at_y, obj_bullet3, 5, angle);
            };
            if (global[var::threatlevel] == 1)
                burst({90, 225, 315});
            else if (global[var::threatlevel] == 2)
                burst({90, 225, 315, 270, 135, 45});
            image_index(self) = 3;
            self[var::shot_timer] = 0;
            self[var::num_of_shots] -= 1;
        }
        if (self[var::shot_timer2] >= 5 && self[var::num_of_shots2] > 0) {
            auto shot = [&](int32_t object, double turn) {
                script(pvl_Script_scr_basicshot, at_x, at_y, object, 3, aim + turn);
            };
            if (global[var::threatlevel] == 1) {
                shot(obj_bullet4, 0);
            } else if (global[var::threatlevel] == 2) {
                shot(obj_bullet4, -5);
                shot(obj_bullet2, 0);
                shot(obj_bullet4, 5);
            } else if (global[var::threatlevel] == 3) {
                shot(obj_bullet4, -8);
                shot(obj_bullet4, -4);
                shot(obj_bullet2, 0);
                shot(obj_bullet4, 4);
                shot(obj_bullet4, 8);
            }
            script(pvl_Script_scr_playsnd, snd_en_shot1, 1);
            image_index(self) = 3;
            self[var::shot_timer2] = 0;
            self[var::num_of_shots2] -= 1;
        }
        if (self[var::num_of_shots2] == 0) {
            self[var::choice] = choose(0, 1);
            self[var::mode] = 2;
        }
    } else if (fighter::mode_is(self, 2)) {
        const ScriptValue centre = global[var::xview] + 120;
        if (x(self) < centre) {
            script(pvl_Script_scr_turntoangle, 180, 1);
        } else if (x(self) == centre) {
            if (self[var::choice] == 0) script(pvl_Script_scr_turntoangle, 90, 2);
            if (self[var::choice] == 1) script(pvl_Script_scr_turntoangle, 90, -2);
        } else {
            script(pvl_Script_scr_turntoangle, 0, 1);
        }
        if (direction(self) == 180) speed(self) += 0.1;
        if (direction(self) == 90) speed(self) += 0.05;
        if (direction(self) == 0) speed(self) += 0.1;
    }
}

GAME_EVENT(obj_dragon, Other, 25) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(at_x, at_y, obj_explosion);
    script(pvl_Script_scr_playsnd, snd_en_grounddeath, 1);
    instance_create(at_x, at_y, obj_coin);
    for (const int32_t coin : {var::b, var::a, var::c}) {
        const double spread = coin == var::b ? 0.5 : coin == var::a ? 0.7 : 1;
        self[coin] = instance_create(at_x, at_y, obj_coin);
        hspeed(on(ScriptValue(self[coin]))) = random_range(-spread, spread);
    }
    script(pvl_Script_scr_basicshot, at_x, at_y, obj_dragonfried, random_range(0.1, 0.5),
           direction(self) + random_range(-5, 5));
    instance_destroy();
}
