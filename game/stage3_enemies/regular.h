#pragma once
// What the hover tanks, flying tanks, sailors and turrets share: the target they aim at, the
// sideways bend `movement` selects, leaving below the firing line, the volley of the current threat
// level, the death sound, the wrecks thrown at death and the turrets' pay-out.

#include <cmath>
#include <span>

#include "game/combat/view_band.h"
#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace regular {

inline bool on_screen() {
    return script(pvl_Script_scr_isonscreen_inline) == 1;
}

// The sprite faces along the heading it had before this step's steering.
inline void face(Inst self) {
    image_angle(self) = direction(self) + 90;
}

// tar the nearest hitbox and aim the direction to it; with none, tar 0 and aim 270.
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

// A target to fire at, no nearer than half the shooter's width (box to box).
inline bool target_clear(Inst self) {
    return self[var::tar] != 0 && distance_to_object(self[var::tar]) >= sprite_width(self) / 2;
}

// Movement 1 and 2 bend left by `bend` and twice `bend` a step, 3 and 4 right; others fly straight.
inline void steer(Inst self, double bend) {
    const double movement = std::trunc(game::real_of(self[var::movement]));
    if (movement == 1) hspeed(self) -= bend;
    if (movement == 2) hspeed(self) -= 2 * bend;
    if (movement == 3) hspeed(self) += bend;
    if (movement == 4) hspeed(self) += 2 * bend;
}

// Below the line `sprite_width / divisor` under the view's top edge.
inline bool below_line(Inst self, double divisor) {
    return y(self) > global[var::yview] + sprite_width(self) / divisor;
}

// Off the screen below the firing line: gone without pay-out (the step runs on). One still coming
// in from above is never removed.
inline void leave(Inst self) {
    if (!on_screen() && below_line(self, 1)) instance_destroy();
}

inline bool mode_is(Inst self, int mode) {
    return std::trunc(game::real_of(self[var::mode])) == mode;
}

// The row of the current threat level in a volley table, each level tested on its own; -1 for
// any other level (no bullets).
inline int threat_row() {
    for (int level = 1; level <= 3; ++level)
        if (global[var::threatlevel] == level) return level - 1;
    return -1;
}

// Each shot by scr_basicshot from the muzzle (xx, yy), its heading the shot's turn plus aim.
inline void fire_from_muzzle(Inst self, std::span<const volley::Shot> shots) {
    for (const volley::Shot& shot : shots)
        script(pvl_Script_scr_basicshot, self[var::xx], self[var::yy], shot.object, shot.speed,
               volley::heading_of(self, shot));
}

// One of the two air deaths, kept in boom, restarted.
inline void death_sound(Inst self) {
    self[var::boom] = choose(snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
}

// A wreck thrown on along the heading: its speed drawn first, then the turn of its heading.
inline void throw_wreck(Inst self, int32_t wreck) {
    const ScriptValue speed = random_range(0.1, 0.5);
    const ScriptValue heading = direction(self) + random_range(-5, 5);
    script(pvl_Script_scr_basicshot_nia, x(self), y(self), wreck, speed, heading);
}

// A turret shot down: score, a death sound, two coins drifting apart `dy` below and above it, a
// crater, and it is gone.
inline void turret_down(Inst self, double dy) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
    self[var::a] = instance_create(x(self), y(self) + dy, obj_coin);
    hspeed(on(ScriptValue(self[var::a]))) = 0.1;
    self[var::b] = instance_create(x(self), y(self) - dy, obj_coin);
    hspeed(on(ScriptValue(self[var::b]))) = -0.1;
    self[var::dead] = instance_create(x(self), y(self), obj_groundcrater);
    instance_destroy();
}

// The volleys of a hover or flying tank, on counts 5, 10 and 20 of a clock that runs to 50: each
// with a clear target uses one volley of the budget while it lasts and plays the shot sound; with
// the budget spent the tank is done (mode 2).
inline void volley_clock(Inst self, void (*volley)(Inst self)) {
    const ScriptValue clock = self[var::shot_timer];
    if ((clock == 5 || clock == 10 || clock == 20) && target_clear(self)) {
        if (self[var::num_of_shots] > 0) {
            volley(self);
            self[var::num_of_shots] -= 1;
        }
        volley::shot_sound(snd_en_shot1);
    }
    if (self[var::shot_timer] == 50) self[var::shot_timer] = 0;
    if (self[var::num_of_shots] == 0) self[var::mode] = 2;
}

// A turret waits (mode 0) until it is 24 pixels inside the top of the view, and rests (mode 2)
// looking at nothing from 200 pixels down until it is off the screen. True in mode 1.
inline bool turret_awake(Inst self) {
    if (mode_is(self, 1)) return true;
    if (mode_is(self, 0)) {
        if (y(self) > global[var::yview] + 24) self[var::mode] = 1;
    } else if (mode_is(self, 2)) {
        self[var::tar] = 0;
        self[var::aim] = 270;
        if (!on_screen()) instance_destroy();
    }
    return false;
}

// Mode 2 once 200 pixels below the view's top edge.
inline void turret_low(Inst self) {
    if (y(self) > global[var::yview] + 200) self[var::mode] = 2;
}

// The barrel's muzzle: half the turret's width out along its heading.
inline void muzzle(Inst self) {
    const ScriptValue reach = sprite_width(self) / 2;
    self[var::xx] = x(self) + lengthdir_x(reach, direction(self));
    self[var::yy] = y(self) + lengthdir_y(reach, direction(self));
}

// The barrel follows the target at up to 4 degrees a step.
inline void track(Inst self) {
    take_target(self);
    script(pvl_Script_scr_turntoangle, self[var::aim], 4);
}

}  // namespace regular
