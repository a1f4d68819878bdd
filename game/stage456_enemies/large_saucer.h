#pragma once
// What the medium and large saucers share: a slow descent drifting toward the middle, volleys along
// the aim of their first tick while the target is far enough, then a dive out of the view; shot
// down, a cluster of coins and a wreck.

#include "game/stage456_enemies/saucer.h"

namespace large_saucer {

struct Design {
    // The volley of a threat level (1 to 3), before it is counted.
    void (*fire_volley)(Inst self, int level);
    int32_t wreck;
    int coin_passes;  // the coin pattern, then again 8 pixels higher
};

inline constexpr saucer::Steering kDrift{builtin_var::x, {-0.25, -0.5, 0.25, 0.5}};

inline void tick(Inst self, const Design& d, int level) {
    saucer::lock_aim(self);
    if (self[var::tar] != 0 && distance_to_object(self[var::tar]) >= sprite_width(self) / 2) {
        if (self[var::num_of_shots] > 0) {
            d.fire_volley(self, level);
            self[var::num_of_shots] -= 1;
        }
        volley::shot_sound(snd_en_shot1);
    }
    self[var::shot_timer] = 0;
}

inline void step(Inst self, const Design& d) {
    saucer::head_and_puff(self);
    // Hit points already spent when the step begins: the death, then the rest of the step as ever
    // (the destroyed saucer may still drift and fire in this frame).
    if (self[var::enemyHP] <= 0) event_user(15);
    saucer::leave_below(self);
    saucer::steer(self, kDrift);
    const int mode = saucer::mode(self);
    if (mode == 1) {
        saucer::count_step(self, sprite_width(self) / 2);
        saucer::take_aim(self);
        // Only at threat levels 1 to 3; at any other the clock runs on past 5.
        for (int level = 1; level <= 3; ++level)
            if (global[var::threatlevel] == level && self[var::shot_timer] == 5) tick(self, d, level);
        saucer::end_run_when_spent(self);
    } else if (mode == 2) {
        vspeed(self) += 0.02;
    }
}

// A 3 by 3 block at 16-pixel spacing and one coin 32 pixels out on each axis.
inline constexpr double kCoins[13][2] = {{0, -16},  {0, 0},    {0, 16}, {-16, -16}, {-16, 0},
                                         {-16, 16}, {16, -16}, {16, 0}, {16, 16},   {32, 0},
                                         {-32, 0},  {0, 32},   {0, -32}};

inline void die(Inst self, const Design& d) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(x(self), y(self), obj_explosion);
    for (int pass = 0; pass < d.coin_passes; ++pass)
        for (const auto& [dx, dy] : kCoins)
            instance_create(x(self) + dx, y(self) + (dy - 8 * pass), obj_coin);
    saucer::death_sound(self);
    saucer::throw_wreck(self, d.wreck);
    instance_destroy();
}

}  // namespace large_saucer
