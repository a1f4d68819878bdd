#pragma once
// What the heavy tanks of stages 5 and 6 share: placed in the room, they wake 32 pixels inside the
// view, fire aimed volleys at fixed counts of a repeating timer while within 200 pixels of its
// top, go once off screen below, and leave seven coins and a coin-launching crater when shot down.

#include <cmath>
#include <cstdint>
#include <span>

#include "game/combat/view_band.h"
#include "game/combat/volley.h"
#include "game/common/game_code.h"
#include "game/stage456_enemies/saucer.h"

namespace heavy_tank {

struct Level {
    double speed;
    std::span<const double> turns;  // from aim, in launch order
};

struct Design {
    double shots;
    double cycle;                // the timer goes back to 0 once above this
    std::span<const double> at;  // the timer values of the volleys
    int32_t bullet;
    Level levels[3];
    int32_t sound;  // at threat level 1 only
};

inline void create(Inst self, const Design& d) {
    self[var::enemyHP] = 100;
    direction(self) = 270;
    self[var::mode] = 0;
    self[var::timer] = 0;
    self[var::aim] = 270;
    self[var::tar] = 0;
    speed(self) = 0;
    self[var::reverse] = choose(0, 1);
    self[var::hover] = 0;
    self[var::num_of_shots] = d.shots;
    image_index(self) = 0;
    image_speed(self) = 0.125;
    image_xscale(self) = 1.1;
    image_yscale(self) = 1.1;
    event_inherited();
}

inline void volley(Inst self, const Design& d) {
    for (int level = 1; level <= 3; ++level) {
        if (global[var::threatlevel] != level) continue;
        const Level& l = d.levels[level - 1];
        for (const double turn : l.turns)
            volley::fire_one(self, {.object = d.bullet, .speed = l.speed, .turn = turn, .from = volley::aim});
        self[var::num_of_shots] -= 1;
        if (level == 1) volley::shot_sound(d.sound);
    }
}

// One run of the logic, acting on self.
inline void run(Inst self, const Design& d) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    x(self) += self[var::hover];
    const double mode = std::trunc(game::real_of(self[var::mode]));
    if (mode == 0) {
        if (y(self) > global[var::yview] + 32) self[var::mode] = 1;
    } else if (mode == 1) {
        saucer::take_aim(self);
        if (y(self) < global[var::yview] + 200) self[var::timer] += 1;
        if (self[var::timer] > d.cycle) self[var::timer] = 0;
        bool due = false;
        for (const double value : d.at) due = due || self[var::timer] == value;
        if (due && self[var::tar] != 0 && distance_to_object(self[var::tar]) >= sprite_width(self) / 4 &&
            self[var::num_of_shots] > 0)
            volley(self, d);
        if (y(self) > global[var::yview] + 200) self[var::mode] = 2;
    } else if (mode == 2) {
        self[var::tar] = 0;
        self[var::aim] = 270;
        if (script(pvl_Script_scr_isonscreen_inline) == 0) instance_destroy();
    }
}

// 1000 on the chain, a death sound, seven coins (six drifting sideways) and a crater that keeps
// launching coins.
inline void die(Inst self) {
    script(pvl_Script_scr_addscore, 1000, 180, 1);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
    instance_create(x(self), y(self), obj_coin);
    constexpr std::pair<int32_t, double> kDrifting[] = {{var::b2, 0.5}, {var::a2, 0.7}, {var::c2, 1},
                                                        {var::b, 0.5},  {var::a, 0.7},  {var::c, 1}};
    for (const auto& [coin, reach] : kDrifting) {
        self[coin] = instance_create(x(self), y(self), obj_coin);
        hspeed(on(ScriptValue(self[coin]))) = random_range(-reach, reach);
    }
    self[var::dead] = instance_create(x(self), y(self), obj_groundcrater);
    const Target crater = on(ScriptValue(self[var::dead]));
    image_xscale(crater) = 1.5;
    image_yscale(crater) = 1.5;
    crater[var::drop] = 1;
    instance_destroy();
}

}  // namespace heavy_tank
