#pragma once
// What the saucers and the little mecha of stages 4 to 6 share: their start, the pieces of every
// step (heading and exhaust, the silent leaving below the view's top band, the turn or drift that
// `movement` selects, the aim, the counted steps toward a volley), the shot sound, and the deaths:
// the small air enemy's (two coins) and the wreck every one of them throws.

#include <cmath>
#include <cstdint>
#include <span>

#include "game/combat/volley.h"
#include "game/common/game_code.h"
#include "game/stage1_enemies/fighter.h"

namespace saucer {

using fighter::on_screen;

// Hit points before the base's Create, the shadow from drawshadow after it, then the flight
// straight down with a still sprite.
inline void create(Inst self, double hp, double start_speed) {
    self[var::enemyHP] = hp;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = start_speed;
    direction(self) = 270;
    image_speed(self) = 0;
}

// The sprite turned to the heading, and an exhaust puff backwards every 5 steps.
inline void head_and_puff(Inst self) {
    image_angle(self) = direction(self) + 90;
    fighter::exhaust(self);
}

// Gone without a death once off screen below the line yview + sprite_width; one still coming
// down from above the view stays. The rest of the step runs on.
inline void leave_below(Inst self) {
    if (!on_screen() && y(self) > global[var::yview] + sprite_width(self)) instance_destroy();
}

// What movement 1 to 4 (its whole part) adds every step, and to which variable.
struct Steering {
    int32_t target;  // builtin_var::direction (a turn) or builtin_var::x (a drift)
    double by[4];
};
inline constexpr Steering kTurn{builtin_var::direction, {-0.5, 0.5, -1, 1}};

inline void steer(Inst self, const Steering& s) {
    const double movement = std::trunc(game::real_of(self[var::movement]));
    if (movement >= 1 && movement <= 4) self[s.target] += s.by[int(movement) - 1];
}

inline int mode(Inst self) {
    return int(std::trunc(game::real_of(self[var::mode])));
}

// tar the nearest hitbox and aim the direction to it; with none, tar 0 and aim straight down (the
// heavy tanks aim so too).
inline void take_aim(Inst self) {
    if (instance_exists(obj_hitbox)) {
        self[var::tar] = instance_nearest(x(self), y(self), obj_hitbox);
        const Target tar = on(ScriptValue(self[var::tar]));
        self[var::aim] = point_direction(x(self), y(self), x(tar), y(tar));
    } else {
        self[var::tar] = 0;
        self[var::aim] = 270;
    }
}

// A step counts toward the next volley while on screen and below the line yview + `below`.
inline void count_step(Inst self, const ScriptValue& below) {
    if (on_screen() && y(self) > global[var::yview] + below) self[var::shot_timer] += 1;
}

// The first volley takes the aim of its step as the direction of every volley after it.
inline void lock_aim(Inst self) {
    if (self[var::lock] == 0) {
        self[var::made] = self[var::aim];
        self[var::lock] = 1;
    }
}

// The shot sound, the clock back to 0 and one volley fewer; after the last, the exit run.
inline void close_volley(Inst self) {
    volley::shot_sound(snd_en_shot1);
    self[var::shot_timer] = 0;
    self[var::num_of_shots] -= 1;
}
inline void end_run_when_spent(Inst self) {
    if (self[var::num_of_shots] == 0) self[var::mode] = 2;
}

// A group of bullets of one object and speed, at turns from one aim variable.
struct Group {
    int32_t object;
    double speed;
    std::span<const double> turns;
};
inline void fire(Inst self, std::span<const Group> groups, volley::Point from) {
    for (const Group& g : groups)
        for (const double turn : g.turns)
            volley::fire_one(self, {.object = g.object, .speed = g.speed, .turn = turn, .from = from});
}

// The step of the small saucers and the little mecha: heading and exhaust, the leaving, the turn;
// in the attack run the aim, the count and, every fifth counted step, the object's volley, the
// sound and the count of volleys, until the last ends the run.
inline void small_step(Inst self, void (*fire_volley)(Inst self)) {
    head_and_puff(self);
    leave_below(self);
    steer(self, kTurn);
    if (mode(self) != 1) return;
    take_aim(self);
    count_step(self, sprite_width(self));
    if (self[var::shot_timer] >= 5) {
        fire_volley(self);
        close_volley(self);
    }
    end_run_when_spent(self);
}

// The wreck leaves slowly along the heading, give or take 5 degrees; its speed is drawn before
// its turn.
inline void throw_wreck(Inst self, int32_t wreck) {
    const ScriptValue launch_speed = random_range(0.1, 0.5);
    const ScriptValue heading = direction(self) + random_range(-5, 5);
    script(pvl_Script_scr_basicshot_nia, x(self), y(self), wreck, launch_speed, heading);
}

// One of the two air deaths, restarted.
inline void death_sound(Inst self) {
    self[var::boom] = choose(snd_en_airdeath, snd_en_airdeath2);
    script(pvl_Script_scr_playsnd, self[var::boom], 1);
}

// The small air enemy's death: score on the chain, an explosion, two coins (the second drifting
// sideways), the death sound, the wreck.
inline void small_air_death(Inst self, int32_t wreck) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(x(self), y(self), obj_explosion);
    instance_create(x(self), y(self), obj_coin);
    self[var::b] = instance_create(x(self), y(self), obj_coin);
    hspeed(on(ScriptValue(self[var::b]))) = random_range(-0.5, 0.5);
    death_sound(self);
    throw_wreck(self, wreck);
    instance_destroy();
}

}  // namespace saucer
