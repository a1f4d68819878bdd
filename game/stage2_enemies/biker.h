#pragma once
// What the two bikers share: they ride down into the view trailing exhaust, count the steps they
// spend well inside it toward their volleys, ride off, and die into a drifting wreck.

#include <cmath>
#include <span>

#include "game/combat/view_band.h"
#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace biker {

inline void create(Inst self, double volleys) {
    self[var::enemyHP] = 40;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = 2;
    direction(self) = 270;
    image_speed(self) = 0;
    self[var::mode] = 1;
    self[var::shot_timer] = 0;
    self[var::num_of_shots] = volleys;
    self[var::thr_timer] = 0;
}

inline bool on_screen() {
    return script(pvl_Script_scr_isonscreen_inline) == 1;
}

inline bool mode_is(Inst self, int mode) {
    return std::trunc(game::real_of(self[var::mode])) == mode;
}

// The head of every step: upright sprite, exhaust every 5 steps, and the exit below the view. A
// biker that has ridden off goes as soon as it is out of the band on any side (one turning back up
// would otherwise live on above the view).
inline void head(Inst self) {
    image_angle(self) = direction(self) + 90;
    self[var::thr_timer] += 1;
    if (self[var::thr_timer] == 5) {
        script(pvl_Script_scr_basicshot, x(self), y(self), obj_en5_thr, 3, direction(self) - 180);
        self[var::thr_timer] = 0;
    }
    if (!on_screen() && (y(self) > global[var::yview] + sprite_width(self) || mode_is(self, 2)))
        instance_destroy();
}

// Mode 1: every step inside the view and more than 42 pixels below its top counts; at `every`
// counted steps the volley of the threat level (none outside 1 to 3), its sound and one volley
// fewer.
inline void count_and_fire(Inst self, double every,
                           std::span<const std::span<const volley::Shot>, 3> levels) {
    if (on_screen() && y(self) > global[var::yview] + 42) self[var::shot_timer] += 1;
    if (!(self[var::shot_timer] >= every)) return;
    for (int level = 1; level <= 3; ++level)
        if (global[var::threatlevel] == level) volley::fire(self, levels[size_t(level - 1)]);
    volley::shot_sound(snd_en_shot1);
    self[var::shot_timer] = 0;
    self[var::num_of_shots] -= 1;
}

// Score, explosion, two coins, the death sound and the wreck along the biker's heading.
inline void die(Inst self) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(at_x, at_y, obj_explosion);
    instance_create(at_x, at_y, obj_coin);
    hspeed(on(instance_create(at_x, at_y, obj_coin))) = random_range(-0.5, 0.5);
    self[var::boom] = choose(snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
    const ScriptValue wreck_speed = random_range(0.1, 0.5);
    const ScriptValue heading = direction(self) + random_range(-5, 5);
    script(pvl_Script_scr_basicshot_nia, at_x, at_y, obj_bosozokufried, wreck_speed, heading);
    instance_destroy();
}

}  // namespace biker
