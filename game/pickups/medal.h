#pragma once
// The ten medals: one family that falls, spins, turns back from the view's sides, is drawn in by
// the magnet ring and homes in on the ship once attracted. They differ in what they pay.

#include "game/pickups/medal_levels.h"

namespace medal {

inline void create(Inst self) {
    self[builtin_var::image_speed] = 0.5;
    self[builtin_var::vspeed] = 0;
    self[builtin_var::image_xscale] = 1;
    self[var::bounce] = 0;
    self[builtin_var::image_angle] = call(builtin_fn::round, call(builtin_fn::random, 150));
    self[var::rotate] = self[builtin_var::image_angle];
    self[var::rotate_d] = call(builtin_fn::choose, 1, -1);
    if (self[var::rotate_d] == 1) self[builtin_var::image_angle] = 360 - self[builtin_var::image_angle];
    if (global[var::tavmode] != 0) {
        const ScriptValue sign = call(builtin_fn::choose, 1, -1);
        self[builtin_var::direction] += sign * call(builtin_fn::random, 10);
    }
    self[var::attract] = 0;
    if (global[var::transmedals] == 1) self[builtin_var::image_alpha] = 0.75;
    call(builtin_fn::event_inherited);
}

// The spin after creation: 8 degrees a step for as long as the starting angle lasts at 5 a step.
inline void spin(Inst self) {
    if (self[var::rotate] > 0) {
        self[builtin_var::image_angle] += self[var::rotate_d] * 8;
        self[var::rotate] -= 5;
        if (self[var::rotate] <= 0) self[builtin_var::image_angle] = 0;
    }
}

// Off either side of the view the sideways speed turns round, and from then on the fall speeds up;
// the spin goes on.
inline void bounce_and_spin(Inst self) {
    if (self[var::bounce] == 1) self[builtin_var::vspeed] += 0.01;
    if (self[builtin_var::x] < global[var::xview] || self[builtin_var::x] > global[var::xview] + 240) {
        self[builtin_var::hspeed] = 0 - self[builtin_var::hspeed];
        self[var::bounce] = 1;
    }
    spin(self);
}

// Where the ship is, for a pickup that flies to it: `p` holds the nearest ship or -1; within 48
// pixels the pickup heads for it, 0.5 faster each step.
enum class Ship { None, Far, Near };
inline Ship seek_ship(Inst self) {
    self[var::p] =
        game::truth(call(builtin_fn::instance_exists, obj_player))
            ? call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player)
            : ScriptValue(-1);
    if (self[var::p] == -1) return Ship::None;
    if (!(call(builtin_fn::distance_to_object, obj_player) < 48)) return Ship::Far;
    self[builtin_var::direction] =
        call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
             on(self[var::p])[builtin_var::x], on(self[var::p])[builtin_var::y]);
    self[builtin_var::speed] += 0.5;
    return Ship::Near;
}

inline void step(Inst self) {
    bounce_and_spin(self);
    const bool ship = game::truth(call(builtin_fn::instance_exists, obj_player));
    if (self[var::attract] == 0) {
        self[builtin_var::vspeed] += ship ? 0.01 : 0.05;
        self[var::p] = game::truth(call(builtin_fn::instance_exists, obj_medalmagnet))
                           ? call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y],
                                  obj_medalmagnet)
                           : ScriptValue(-1);
        if (self[var::p] != -1 && call(builtin_fn::distance_to_object, obj_player) < 56) {
            self[builtin_var::direction] =
                call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
                     on(self[var::p])[builtin_var::x], on(self[var::p])[builtin_var::y]);
            self[builtin_var::vspeed] += 0.5;
        }
    } else {
        self[var::p] =
            call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player);
        if (ship) {
            self[builtin_var::direction] =
                call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
                     on(self[var::p])[builtin_var::x], on(self[var::p])[builtin_var::y]);
            self[builtin_var::speed] += 1;
        }
    }
    if (self[builtin_var::y] > global[var::yview] + 480) call(builtin_fn::instance_destroy);
}

inline void pickup(Inst self, int level) {
    const medal_levels::Worth& worth = medal_levels::worth(level);
    if (!(global[var::tavmode] == 1 && call(builtin_fn::instance_number, fxtra_obj) > 14))
        script(pvl_Script_fxtra_scr, 0, self[builtin_var::x], self[builtin_var::y], 0,
               self[builtin_var::sprite_index], 0);
    global[var::medaltimer] = 100 + global[var::medallevel] * 10;
    global[var::medalbonus] += worth.bonus_step;
    const double base = global[var::rank] < 1 ? worth.low_base : worth.high_base;
    script(pvl_Script_scr_addscore, global[var::medalbonus] + base, 180, 0);
    global[var::medaltotal] += 1;
    script(pvl_Script_scr_playsnd, snd_medal, 1);
    call(builtin_fn::instance_destroy);
}

}  // namespace medal
