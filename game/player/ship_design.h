#pragma once
// What the five selectable ships share: each ship is a table of its design, and its Create, Step
// and Draw events run the common code below on that table.
//
// The design follows the roster's three ratings (speed, power, bombs; scr_getshipinfo):
// - speed rating s: straight speed s / 2 px per step, diagonal 0.7 of it on each axis; FOCUS
//   halves both, for threading bullets;
// - power rating: how hard and how often the ship's main shot hits (its shot type's damage and
//   the steps between volleys); the volley widens with the power level;
// - bombs rating b: a bomb throws 4 b blast rings outward and keeps the ship invincible for
//   120 + 15 b steps.
// Every ship fires its main volley while SHOT is held, narrowed to the front while FOCUS is held;
// with SHOT and FOCUS held it also fires its piercing shot, which flies through enemies, coins and
// medals. A bomb also turns every coin into a medal, draws every coin and medal to the ship and
// lowers the rank.

#include <cmath>

#include "game/common/game_code.h"

namespace ship {

struct Shot {
    double dx, dy, direction;
};

struct Design {
    double speed;  // straight speed without FOCUS
    int32_t shot;  // main shot object
    double shot_speed;
    int interval;       // steps between volleys
    Shot spread[4][4];  // the volley by power level 1 to 4, without FOCUS
    int spread_count[4];
    Shot focused[4][4];  // the volley by power level with FOCUS held
    int focused_count[4];
    int32_t pierce;  // piercing shot object
    double pierce_speed;
    int pierce_interval;
    int bomb_rating;
};

constexpr int kBombDelay = 30;
constexpr double kBombRankDrop = 0.25;

inline void create(Inst self, const Design& d) {
    call(builtin_fn::event_inherited);
    self[builtin_var::image_speed] = 0;
    self[builtin_var::image_index] = 2;
    self[var::bank_spd] = 0.2;
    self[var::thr_timer] = 0;
    self[var::shot_timer] = 0;
    self[var::pierce_timer] = 0;
    self[var::bomb_timer] = 0;
    self[var::flash_timer] = 4;
    global[var::shipspeed] = d.speed;
    global[var::diagspeed] = d.speed * 0.7;
    global[var::slowshipspeed] = d.speed / 2;
    global[var::sldiagspeed] = d.speed * 0.35;
}

// The power level as a row: 1 to 3, anything else counts as 4.
inline int power_row() {
    const double level = std::trunc(global[var::poweruplevel].real());
    return level == 1 || level == 2 || level == 3 ? int(level) - 1 : 3;
}

inline void fire(Inst self, int32_t object, double speed, const Shot* shots, int count) {
    for (int k = 0; k < count; ++k)
        script(pvl_Script_scr_basicshot, self[builtin_var::x] + shots[k].dx,
               self[builtin_var::y] + shots[k].dy, object, speed, shots[k].direction);
}

inline void bomb(Inst self, const Design& d) {
    script(pvl_Script_scr_playsnd, snd_player_bomb, 1);
    const int rings = 4 * d.bomb_rating;
    for (int k = 0; k < rings; ++k)
        script(pvl_Script_scr_basicshot_new, self[builtin_var::x], self[builtin_var::y], obj_bombcircle, 4,
               360.0 * k / rings);
    WITH(obj_coin) {
        call(builtin_fn::event_user, 15);
    }
    WITH(obj_medalparent) {
        self[var::attract] = 1;
    }
    global[var::rank] -= kBombRankDrop;
    const double invincible = 120 + 15 * d.bomb_rating;
    WITH(obj_hitbox) {
        self[var::invincible] = invincible;
    }
    self[var::bomb_timer] = kBombDelay;
    global[var::bombs] -= 1;
    global[var::bombtimes] += 1;
}

inline void step(Inst self, const Design& d) {
    call(builtin_fn::event_inherited);
    if (self[var::shot_timer] > 0) self[var::shot_timer] -= 1;
    if (self[var::pierce_timer] > 0) self[var::pierce_timer] -= 1;
    if (self[var::bomb_timer] > 0) self[var::bomb_timer] -= 1;
    if (self[var::flash_timer] < 4) self[var::flash_timer] += 1;
    if (global[var::jup] == 1) self[var::thr_timer] = 0;
    if (self[var::thr_timer] < 4) self[var::thr_timer] += 0.25;
    const bool shooting = global[var::button1] == 1;
    const bool focus = global[var::button3] == 1;
    if (shooting && self[var::shot_timer] == 0) {
        global[var::imageframe] += 1;
        script(pvl_Script_scr_playsnd, snd_player_shot, 1);
        const int row = power_row();
        if (focus)
            fire(self, d.shot, d.shot_speed, d.focused[row], d.focused_count[row]);
        else
            fire(self, d.shot, d.shot_speed, d.spread[row], d.spread_count[row]);
        self[var::flash_timer] = 0;
        self[var::shot_timer] = d.interval;
    }
    if (shooting && focus && self[var::pierce_timer] == 0) {
        const Shot front{0, -16, 90};
        fire(self, d.pierce, d.pierce_speed, &front, 1);
        self[var::pierce_timer] = d.pierce_interval;
    }
    if (global[var::button2] == 1 && self[var::bomb_timer] == 0 && global[var::bombs] > 0) bomb(self, d);
}

// The hull, the muzzle flash and the thruster flame.
inline void draw(Inst self) {
    call(builtin_fn::draw_self);
    const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
    call(builtin_fn::draw_set_alpha, 0.8);
    call(builtin_fn::draw_sprite, spr_flash, self[var::flash_timer], x, y - 12);
    call(builtin_fn::draw_set_alpha, 0.5);
    call(builtin_fn::draw_sprite, spr_pthr, self[var::thr_timer], x, y + 14);
    call(builtin_fn::draw_set_alpha, 1);
}

}  // namespace ship

// The three events of a ship object, run on its design table.
#define SHIP_EVENTS(object, design) \
    GAME_EVENT(object, Create, 0) { \
        ship::create(self, design); \
    }                               \
    GAME_EVENT(object, Step, 0) {   \
        ship::step(self, design);   \
    }                               \
    GAME_EVENT(object, Draw, 0) {   \
        ship::draw(self);           \
    }
