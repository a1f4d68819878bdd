#pragma once
// What the two ground tanks of stages 2, 3 and 5 share: they wait until the view has come down
// over them, fire aimed volleys at fixed values of their clock while high in the view, and go once
// the view has left them behind.

#include <cmath>

#include "game/common/game_code.h"

namespace ground_tank {

struct Design {
    double hp, shots;
    double wake;     // mode 1 once this far below the view's top edge
    double divisor;  // holds fire while the hitbox is nearer than sprite_width / divisor
};

inline void create(Inst self, const Design& d) {
    self[var::enemyHP] = d.hp;
    direction(self) = 270;
    speed(self) = 0;
    self[var::mode] = 0;
    self[var::timer] = 0;
    self[var::aim] = 270;
    self[var::tar] = 0;
    self[var::num_of_shots] = d.shots;
    image_index(self) = 0;
    image_speed(self) = 0.125;
    image_xscale(self) = 1.1;
    image_yscale(self) = 1.1;
    // The sway is left still: hover stays 0.
    self[var::hover] = 0;
    self[var::reverse] = choose(0, 1);
    event_inherited();
}

inline double mode(Inst self) {
    return std::trunc(game::real_of(self[var::mode]));
}

// The opening of every step: the heading, the tread, the (still) sway, waking and leaving. True
// while the tank is active (mode 1).
inline bool opening(Inst self, const Design& d) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    x(self) += self[var::hover];
    const double now = mode(self);
    if (now == 0) {
        if (y(self) > global[var::yview] + d.wake) self[var::mode] = 1;
    } else if (now == 2) {
        self[var::tar] = 0;
        self[var::aim] = 270;
        if (script(pvl_Script_scr_isonscreen) == 0) instance_destroy();
    }
    return now == 1;
}

// Mode 1's target: the nearest hitbox and the direction to it, or none and straight down.
inline void take_target(Inst self) {
    if (instance_exists(obj_hitbox)) {
        self[var::tar] = instance_nearest(x(self), y(self), obj_hitbox);
        const Target tar = on(ScriptValue(self[var::tar]));
        self[var::aim] = point_direction(x(self), y(self), x(tar), y(tar));
    } else {
        self[var::tar] = 0;
        self[var::aim] = 270;
    }
}

inline bool target_clear(Inst self, const Design& d) {
    return self[var::tar] != 0 && distance_to_object(self[var::tar]) >= sprite_width(self) / d.divisor;
}

// Low in the view it stops firing.
inline void closing(Inst self) {
    if (y(self) > global[var::yview] + 200) self[var::mode] = 2;
}

// Score, a death sound; the coins and the crater follow in each tank.
inline void die(double points) {
    script(pvl_Script_scr_addscore, points, 180, 1);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
}

}  // namespace ground_tank
