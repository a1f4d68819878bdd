#pragma once
// The ten medals: one family that falls, spins, turns back from the view's sides, is drawn in by
// the magnet ring and homes in on the ship once attracted. They differ in what they pay.

#include "game/pickups/medal_levels.h"

namespace medal {

inline void create(Inst self) {
    image_speed(self) = 0.5;
    vspeed(self) = 0;
    image_xscale(self) = 1;
    self[var::bounce] = 0;
    image_angle(self) = call(builtin_fn::round, random(150));
    self[var::rotate] = image_angle(self);
    self[var::rotate_d] = choose(1, -1);
    if (self[var::rotate_d] == 1) image_angle(self) = 360 - image_angle(self);
    if (global[var::tavmode] != 0) {
        const ScriptValue sign = choose(1, -1);
        direction(self) += sign * random(10);
    }
    self[var::attract] = 0;
    if (global[var::transmedals] == 1) image_alpha(self) = 0.75;
    event_inherited();
}

// The spin after creation: 8 degrees a step for as long as the starting angle lasts at 5 a step.
inline void spin(Inst self) {
    if (self[var::rotate] > 0) {
        image_angle(self) += self[var::rotate_d] * 8;
        self[var::rotate] -= 5;
        if (self[var::rotate] <= 0) image_angle(self) = 0;
    }
}

// Off either side of the view the sideways speed turns round, and from then on the fall speeds up;
// the spin goes on.
inline void bounce_and_spin(Inst self) {
    if (self[var::bounce] == 1) vspeed(self) += 0.01;
    if (x(self) < global[var::xview] || x(self) > global[var::xview] + 240) {
        hspeed(self) = 0 - hspeed(self);
        self[var::bounce] = 1;
    }
    spin(self);
}

// Where the ship is, for a pickup that flies to it: `p` holds the nearest ship or -1; within 48
// pixels the pickup heads for it, 0.5 faster each step.
enum class Ship { None, Far, Near };
inline Ship seek_ship(Inst self) {
    self[var::p] =
        instance_exists(obj_player) ? instance_nearest(x(self), y(self), obj_player) : ScriptValue(-1);
    if (self[var::p] == -1) return Ship::None;
    if (!(distance_to_object(obj_player) < 48)) return Ship::Far;
    direction(self) = point_direction(x(self), y(self), x(on(self[var::p])), y(on(self[var::p])));
    speed(self) += 0.5;
    return Ship::Near;
}

inline void step(Inst self) {
    bounce_and_spin(self);
    const bool ship = instance_exists(obj_player);
    if (self[var::attract] == 0) {
        vspeed(self) += ship ? 0.01 : 0.05;
        self[var::p] = instance_exists(obj_medalmagnet) ? instance_nearest(x(self), y(self), obj_medalmagnet)
                                                        : ScriptValue(-1);
        if (self[var::p] != -1 && distance_to_object(obj_player) < 56) {
            direction(self) = point_direction(x(self), y(self), x(on(self[var::p])), y(on(self[var::p])));
            vspeed(self) += 0.5;
        }
    } else {
        self[var::p] = instance_nearest(x(self), y(self), obj_player);
        if (ship) {
            direction(self) = point_direction(x(self), y(self), x(on(self[var::p])), y(on(self[var::p])));
            speed(self) += 1;
        }
    }
    if (y(self) > global[var::yview] + 480) instance_destroy();
}

inline void pickup(Inst self, int level) {
    const medal_levels::Worth& worth = medal_levels::worth(level);
    if (!(global[var::tavmode] == 1 && instance_number(fxtra_obj) > 14))
        script(pvl_Script_fxtra_scr, 0, x(self), y(self), 0, sprite_index(self), 0);
    global[var::medaltimer] = 100 + global[var::medallevel] * 10;
    global[var::medalbonus] += worth.bonus_step;
    const double base = global[var::rank] < 1 ? worth.low_base : worth.high_base;
    script(pvl_Script_scr_addscore, global[var::medalbonus] + base, 180, 0);
    global[var::medaltotal] += 1;
    script(pvl_Script_scr_playsnd, snd_medal, 1);
    instance_destroy();
}

}  // namespace medal
