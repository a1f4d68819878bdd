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

#include <span>

#include "game/combat/volley.h"
#include "game/common/game_code.h"

namespace ship {

using volley::Shot;

// A volley by power level: level n fires the first n shots of row n.
using Volleys = Shot[4][4];

struct Design {
    double speed;  // straight speed without FOCUS
    int32_t shot;  // main shot object
    double shot_speed;
    int interval;     // steps between volleys
    Volleys spread;   // without FOCUS
    Volleys focused;  // with FOCUS held
    int32_t pierce;   // piercing shot object
    double pierce_speed;
    int pierce_interval;
    int bomb_rating;
};

constexpr int kBombDelay = 30;
constexpr double kBombRankDrop = 0.25;

inline void create(Inst self, const Design& d) {
    event_inherited();
    image_speed(self) = 0;
    image_index(self) = 2;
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

inline void bomb(Inst self, const Design& d) {
    script(pvl_Script_scr_playsnd, snd_player_bomb, 1);
    const int rings = 4 * d.bomb_rating;
    for (int k = 0; k < rings; ++k)
        script(pvl_Script_scr_basicshot_new, x(self), y(self), obj_bombcircle, 4, 360.0 * k / rings);
    WITH(obj_coin) {
        event_user(15);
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
    event_inherited();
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
        volley::shot_sound(snd_player_shot);
        const int row = volley::power_row();
        const Volleys& volleys = focus ? d.focused : d.spread;
        volley::fire(self, std::span(volleys[row], size_t(row) + 1), d.shot, d.shot_speed);
        self[var::flash_timer] = 0;
        self[var::shot_timer] = d.interval;
    }
    if (shooting && focus && self[var::pierce_timer] == 0) {
        volley::fire_one(self,
                         {.object = d.pierce, .speed = d.pierce_speed, .turn = 90, .from = {.dy = -16}});
        self[var::pierce_timer] = d.pierce_interval;
    }
    if (global[var::button2] == 1 && self[var::bomb_timer] == 0 && global[var::bombs] > 0) bomb(self, d);
}

// The hull, the muzzle flash and the thruster flame.
inline void draw(Inst self) {
    draw_self();
    draw_set_alpha(0.8);
    draw_sprite(spr_flash, self[var::flash_timer], x(self), y(self) - 12);
    draw_set_alpha(0.5);
    draw_sprite(spr_pthr, self[var::thr_timer], x(self), y(self) + 14);
    draw_set_alpha(1);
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
