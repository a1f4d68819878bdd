#pragma once
// What the two ground tanks share: they wait until 32 px inside the view, fire crosses of eight
// bullets at fixed counts of a repeating timer, stop below yview + 200 and go once off screen.

#include <array>
#include <cmath>
#include <span>

#include "game/combat/view_band.h"
#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace tank {

struct Design {
    double hp;
    double gap_divisor;                              // smallest distance to the hitbox: sprite_width / this
    double offset;                                   // the two crosses at y -+ offset
    std::array<std::span<const double>, 3> volleys;  // timer values per threat level
    bool rewinds_after;          // rewinds on reaching the level's last value (else when past 60)
    std::array<double, 3> turn;  // atk_angle step per threat level
    double points;
};

// The body every ground tank starts with: the tread's first frame, drawn and collided 10 % larger,
// the sway left still (hover stays 0); then the bases' Create.
inline void body(Inst self) {
    image_index(self) = 0;
    image_speed(self) = 0.125;
    image_xscale(self) = 1.1;
    image_yscale(self) = 1.1;
    self[var::hover] = 0;
    self[var::reverse] = choose(0, 1);
    event_inherited();
}

inline void create(Inst self, const Design& d) {
    self[var::enemyHP] = d.hp;
    direction(self) = 270;
    speed(self) = 0;
    for (const int32_t v : {var::mode, var::timer, var::tar, var::atk_angle}) self[v] = 0;
    self[var::num_of_shots] = 8;
    body(self);
}

inline void volley(Inst self, const Design& d, int level) {
    if (self[var::tar] == 0) return;
    if (distance_to_object(self[var::tar]) < sprite_width(self) / d.gap_divisor) return;
    if (!(self[var::num_of_shots] > 0)) return;
    // Two crosses of four: above the middle turned by +atk_angle, below it by -atk_angle.
    const volley::Point top{.dy = -d.offset}, bottom{.dy = d.offset};
    const volley::Shot crosses[] = {{.turn = 270, .from = top, .plus = volley::atk_angle},
                                    {.turn = 180, .from = top, .plus = volley::atk_angle},
                                    {.turn = 90, .from = top, .plus = volley::atk_angle},
                                    {.turn = 0, .from = top, .plus = volley::atk_angle},
                                    {.turn = 270, .from = bottom, .plus = -volley::atk_angle},
                                    {.turn = 180, .from = bottom, .plus = -volley::atk_angle},
                                    {.turn = 90, .from = bottom, .plus = -volley::atk_angle},
                                    {.turn = 0, .from = bottom, .plus = -volley::atk_angle}};
    volley::fire(self, crosses, obj_bullet2, level == 3 ? 4 : 3);
    volley::shot_sound(snd_en_shot1);
    self[var::atk_angle] += d.turn[size_t(level - 1)];
    self[var::num_of_shots] -= 1;
}

inline void step(Inst self, const Design& d) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    x(self) += self[var::hover];
    const double mode = std::trunc(game::real_of(self[var::mode]));
    if (mode == 0) {
        if (y(self) > global[var::yview] + 32) self[var::mode] = 1;
    } else if (mode == 1) {
        self[var::tar] =
            instance_exists(obj_hitbox) ? instance_nearest(x(self), y(self), obj_hitbox) : ScriptValue(0.0);
        self[var::timer] += 1;
        for (int level = 1; level <= 3; ++level) {
            if (global[var::threatlevel] != level) continue;
            const std::span<const double> values = d.volleys[size_t(level - 1)];
            if (!d.rewinds_after && self[var::timer] > 60) self[var::timer] = 0;
            for (const double value : values)
                if (self[var::timer] == value) volley(self, d, level);
            // Rewinding from any count at or past the last value keeps a tank whose threat level
            // dropped mid-cycle firing.
            if (d.rewinds_after && self[var::timer] >= values.back()) self[var::timer] = 0;
        }
        if (y(self) > global[var::yview] + 200) self[var::mode] = 2;
    } else if (mode == 2) {
        self[var::tar] = 0;
        if (script(pvl_Script_scr_isonscreen_inline) == 0) instance_destroy();
    }
}

// Score, the death sound and the first coin (the crater follows in each tank).
inline void die(Inst self, const Design& d) {
    script(pvl_Script_scr_addscore, d.points, 180, 1);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
    instance_create(x(self), y(self), obj_coin);
}

}  // namespace tank
