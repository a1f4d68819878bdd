#pragma once
// What the four extra ships share: their Create, their timers and flames, and a bomb made of a
// ring of 24 bomb pieces.

#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace extra_ship {

// Speeds without FOCUS (straight, diagonal per axis) and with it.
inline void create(Inst self, double speed, double diagonal, double slow, double slow_diagonal,
                   double flash) {
    event_inherited();
    image_speed(self) = 0;
    image_index(self) = 2;
    self[var::bank_spd] = 0.2;
    self[var::thr_timer] = 0;
    self[var::shot_timer] = 0;
    self[var::bomb_timer] = 0;
    self[var::flash_timer] = flash;
    global[var::shipspeed] = speed;
    global[var::diagspeed] = diagonal;
    global[var::slowshipspeed] = slow;
    global[var::sldiagspeed] = slow_diagonal;
}

inline void count_down(Inst self, int32_t timer) {
    if (self[timer] > 0) self[timer] -= 1;
}

// The flash advances to its resting frame; the flame lights while up is held.
inline void flames(Inst self) {
    if (self[var::flash_timer] < 4) self[var::flash_timer] += 1;
    if (global[var::jup] == 1) self[var::thr_timer] = 0;
    if (self[var::thr_timer] < 4) self[var::thr_timer] += 0.25;
}

// While BOMB is held, every 30 steps as long as the stock lasts.
inline void bomb(Inst self, double invincible, bool push_medals) {
    if (!(global[var::button2] == 1 && self[var::bomb_timer] == 0 && global[var::bombs] > 0)) return;
    script(pvl_Script_scr_playsnd, snd_player_bomb, 1);
    script(pvl_Script_scr_circleshot02, 15, x(self), y(self), 0, obj_player_bomb, 6, 0);
    if (push_medals) {
        WITH(obj_medal) {
            speed(self) = 12;
        }
    }
    WITH(obj_hitbox) {
        self[var::invincible] = invincible;
    }
    self[var::bomb_timer] = 30;
    global[var::bombs] -= 1;
}

inline void draw_sprites(Inst self, int32_t sprite, int32_t frame_var, const double (*at)[2], int count) {
    for (int k = 0; k < count; ++k)
        draw_sprite(sprite, self[frame_var], x(self) + at[k][0], y(self) + at[k][1]);
}

// The muzzle flashes (three) and the engine flames under or over the hull, then full alpha again.
inline void draw_lights(Inst self, const double (*flashes)[2], const double (*flames)[2], int flame_count) {
    draw_set_alpha(0.8);
    draw_sprites(self, spr_flash, var::flash_timer, flashes, 3);
    draw_set_alpha(0.5);
    draw_sprites(self, spr_pthr, var::thr_timer, flames, flame_count);
    draw_set_alpha(1);
}

// The spread step of a volley: counts up to the limit, then starts again from 0.
inline void cycle_angle(Inst self, const ScriptValue& limit) {
    if (self[var::shot_angle] > limit)
        self[var::shot_angle] = 0;
    else
        self[var::shot_angle] += 1;
}

}  // namespace extra_ship
