#pragma once
// Volleys: what the bosses, the ships and the extra ships fire. A shot names its bullet object,
// its speed, the point of the shooter it leaves from and its heading: a turn, added to the aim
// variable of that point when the point has one, plus multiples of the rotating angles.
//
//   constexpr Shot kFan[] = {{.object = obj_bullet2, .speed = 4, .turn = 20, .from = aim},
//                            {.object = obj_bullet3, .speed = 3, .turn = 270, .from = {.dx = -48},
//                             .plus = -atk_angle}};

#include <cstdint>
#include <span>

#include "game/common/game_code.h"

namespace volley {

// A point of the shooter, as an offset from its origin, and the aim variable a shot from it turns
// from (none: the shot's turn is its whole heading). A boss refreshes the aim variables of its
// aim points each step (boss_kit::take_aim).
struct Point {
    int32_t aim = -1;
    double dx = 0, dy = 0;
};
// The origin, aiming along `aim`.
inline constexpr Point aim{var::aim};

// Multiples of the rotating angles and of the shooter's own heading, added to a shot's heading.
struct Turns {
    int atk_angle = 0, atk_angle2 = 0, atk_angle3 = 0, heading = 0;

    friend constexpr Turns operator-(Turns t) {
        return {-t.atk_angle, -t.atk_angle2, -t.atk_angle3, -t.heading};
    }
    friend constexpr Turns operator*(int k, Turns t) {
        return {k * t.atk_angle, k * t.atk_angle2, k * t.atk_angle3, k * t.heading};
    }
    friend constexpr Turns operator+(Turns a, Turns b) {
        return {a.atk_angle + b.atk_angle, a.atk_angle2 + b.atk_angle2, a.atk_angle3 + b.atk_angle3,
                a.heading + b.heading};
    }
};
inline constexpr Turns atk_angle{.atk_angle = 1};
inline constexpr Turns atk_angle2{.atk_angle2 = 1};
inline constexpr Turns atk_angle3{.atk_angle3 = 1};
inline constexpr Turns heading{.heading = 1};

struct Shot {
    int32_t object = -1;  // -1: the gun's object (fire with an object and a speed)
    double speed = 0;
    double turn = 0;
    Point from = {};
    Turns plus = {};
};

// The heading of a shot: turn, then the point's aim, then the angles in the order of Turns.
double heading_of(Inst self, const Shot& shot);
// Each shot by scr_basicshot from (x + dx, y + dy), in order.
void fire(Inst self, std::span<const Shot> shots);
// A gun's volley: every shot with the gun's object and speed.
void fire(Inst self, std::span<const Shot> shots, int32_t object, double speed);
void fire_one(Inst self, const Shot& shot);

// The shot sound, restarted.
void shot_sound(int32_t sound);

// The player's power level as a row of a ship's volley table: 1 to 3, anything else counts as 4.
int power_row();

}  // namespace volley
