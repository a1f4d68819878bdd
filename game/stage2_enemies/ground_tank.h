#pragma once
// What the two stage-2 ground tanks share: they wait until the view has come down over them, aim at
// the ship, fire their volleys at fixed counts of a repeating clock, stop firing in the lower part
// of the view and go once off screen. Killed, they score and leave coins and a crater.

#include <cmath>
#include <span>

#include "game/combat/view_band.h"
#include "game/combat/volley.h"
#include "game/common/game_code.h"
#include "game/stage1_enemies/tank.h"

namespace ground_tank {

struct Design {
    double hp;
    double shots;                     // volley budget
    double wake;                      // mode 1 once this far below the view's top edge
    std::span<const double> volleys;  // clock values of the volleys
    bool rewinds_past_60;             // the clock goes back to 0 past 60 (else on reaching 50)
    double gap_divisor;               // no volley with the hitbox nearer than sprite_width / this
    // The volley of a threat level (1 to 3), with its own budget and sound.
    void (*fire)(Inst self, int level);
    double points;
};

// The threat level's whole number 1 to 3, else 0.
inline int threat_level() {
    for (int level = 1; level <= 3; ++level)
        if (global[var::threatlevel] == level) return level;
    return 0;
}

inline void create(Inst self, const Design& d) {
    self[var::enemyHP] = d.hp;
    direction(self) = 270;
    speed(self) = 0;
    for (const int32_t v : {var::mode, var::timer, var::tar}) self[v] = 0;
    self[var::aim] = 270;
    self[var::num_of_shots] = d.shots;
    tank::body(self);
}

inline void volley_time(Inst self, const Design& d) {
    if (self[var::tar] == 0) return;
    if (distance_to_object(self[var::tar]) < sprite_width(self) / d.gap_divisor) return;
    d.fire(self, threat_level());
}

inline void step(Inst self, const Design& d) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    x(self) += self[var::hover];
    const double mode = std::trunc(game::real_of(self[var::mode]));
    if (mode == 0) {
        if (y(self) > global[var::yview] + d.wake) self[var::mode] = 1;
    } else if (mode == 1) {
        if (instance_exists(obj_hitbox)) {
            self[var::tar] = instance_nearest(x(self), y(self), obj_hitbox);
            const Target tar = on(ScriptValue(self[var::tar]));
            self[var::aim] = point_direction(x(self), y(self), x(tar), y(tar));
        } else {
            self[var::tar] = 0;
            self[var::aim] = 270;
        }
        self[var::timer] += 1;
        if (d.rewinds_past_60 && self[var::timer] > 60) self[var::timer] = 0;
        for (const double value : d.volleys)
            if (self[var::timer] == value) volley_time(self, d);
        if (!d.rewinds_past_60 && self[var::timer] == 50) self[var::timer] = 0;
        if (y(self) > global[var::yview] + 200) self[var::mode] = 2;
    } else if (mode == 2) {
        self[var::tar] = 0;
        self[var::aim] = 270;
        if (script(pvl_Script_scr_isonscreen_inline) == 0) instance_destroy();
    }
}

// Score and the death sound (coins and crater follow in each tank).
inline void die(const Design& d) {
    script(pvl_Script_scr_addscore, d.points, 180, 1);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
}

}  // namespace ground_tank
