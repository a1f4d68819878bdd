#pragma once
// What the small air fighters share: their start, the opening of every step (heading, firing
// pose, exhaust, leaving), the counted steps toward a volley, the bank away and the death.

#include <cmath>

#include "game/combat/view_band.h"
#include "game/common/game_code.h"

namespace fighter {

// The direction to an instance; with none (noone) its place reads as the room origin.
inline ScriptValue direction_to(Inst self, const ScriptValue& target) {
    ScriptValue tx = 0.0, ty = 0.0;
    if (instance_exists(target)) {
        tx = x(on(target));
        ty = y(on(target));
    }
    return point_direction(x(self), y(self), tx, ty);
}

inline bool on_screen() {
    return script(pvl_Script_scr_isonscreen_inline) == 1;
}

inline void create(Inst self, double hp, double start_speed, bool banks) {
    self[var::enemyHP] = hp;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow];
    image_index(self) = 0;
    image_speed(self) = 0;
    speed(self) = start_speed;
    direction(self) = 270;
    for (const int32_t v : {var::shot_timer, var::thr_timer, var::mode, var::timer, var::lock}) self[v] = 0;
    self[var::num_of_shots] = 2;
    self[var::mode] = 1;
    if (banks) {
        self[var::choice] = 0;
        self[var::chosen] = 0;
        self[var::a] = direction(self);
    }
}

// An exhaust puff backwards every 5 steps.
inline void exhaust(Inst self) {
    self[var::thr_timer] += 1;
    if (self[var::thr_timer] == 5) {
        script(pvl_Script_scr_basicshot, x(self), y(self), obj_en5_thr, 3, direction(self) - 180);
        self[var::thr_timer] = 0;
    }
}

inline void opening(Inst self) {
    image_angle(self) = direction(self);
    image_speed(self) = image_index(self) > 0 ? -0.5 : 0;
    exhaust(self);
    if (!on_screen() && y(self) > global[var::yview] + sprite_width(self)) instance_destroy();
    self[var::timer] += 1;
}

// Counts a step while on screen and more than half a width below the view's top edge.
inline void count_step(Inst self) {
    if (on_screen() && y(self) > global[var::yview] + sprite_width(self) / 2) self[var::shot_timer] += 1;
}

// The bank to 225 or 315 below yview + 200, then faster once on it.
inline void bank_away(Inst self) {
    if (!(y(self) > global[var::yview] + 200)) return;
    if (self[var::chosen] == 0) {
        self[var::choice] = choose(1, 2);
        self[var::chosen] = 1;
    }
    if (self[var::choice] == 1) {
        self[var::a] = 225;
        self[var::choice] = 3;
    }
    if (self[var::choice] == 2) {
        self[var::a] = 315;
        self[var::choice] = 3;
    }
    script(pvl_Script_scr_turntoangle, self[var::a], 2);
    if (direction(self) == self[var::a]) speed(self) += 0.01;
}

// From the 16th step, while a ship is in play: steers at the nearest ship every step (unless
// locked) and sheds speed down to 1.
inline void home(Inst self) {
    if (!(self[var::timer] > 15 && instance_exists(obj_player))) return;
    self[var::p] = instance_nearest(x(self), y(self), obj_player);
    const Target p = on(ScriptValue(self[var::p]));
    if (self[var::lock] == 0) direction(self) = point_direction(x(self), y(self), x(p), y(p));
    if (speed(self) > 1) speed(self) -= 0.005;
}

// The firing pose every 5 counted steps, with nothing fired; after the second, mode 2.
inline void pose_twice(Inst self) {
    count_step(self);
    if (self[var::shot_timer] >= 5) {
        image_index(self) = 2;
        self[var::shot_timer] = 0;
        self[var::num_of_shots] -= 1;
    }
    if (self[var::num_of_shots] == 0) self[var::mode] = 2;
}

inline bool mode_is(Inst self, int mode) {
    return std::trunc(game::real_of(self[var::mode])) == mode;
}

// Score (then what the caller counts, if anything), explosion, two pickups, the death sound, then
// the wreck (when there is one).
inline void die(Inst self, int32_t pickup, bool wreck, void (*after_score)() = nullptr) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_addscore, 100, 180, 1);
    if (after_score != nullptr) after_score();
    instance_create(at_x, at_y, obj_explosion);
    instance_create(at_x, at_y, pickup);
    instance_create(at_x, at_y, pickup);
    self[var::boom] = choose(snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
    if (wreck)
        script(pvl_Script_scr_basicshot_nia, at_x, at_y, obj_en1fried, random_range(0.1, 0.5),
               direction(self) + random_range(-5, 5));
    instance_destroy();
}

}  // namespace fighter
