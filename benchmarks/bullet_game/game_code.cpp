// The bench game's code: a player sweeping across the bottom of the room, and bullets that leave
// an emitter at (120, 80) with a drawn heading and speed, count their hits on the player and go
// back to the emitter once they leave the area around the room. obj_bullet moves in its step event
// by its own dx and dy; obj_bullet_motion by its built-in hspeed and vspeed, as does
// obj_bullet_outside, which goes back once its box has left the room (its Outside Room event).
#include <cmath>

#include "engine/interpreter/compiled_code.h"
#include "game_variables.h"

using namespace code;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The scene's generator: a 31-bit linear congruential step in doubles, as the game sets it up. The
// remainder is floor-based; by a power of two it is exact, as a remainder by division would be.
double rnd() {
    constexpr double kModulus = 2147483648.0;
    const double value = global[var::seed].real() * 1103515245.0 + 12345.0;
    const double next = value - std::floor(value / kModulus) * kModulus;
    global[var::seed] = next;
    return next / kModulus;
}

// Back at the emitter on a new heading: the angle is drawn first, then the speed.
void spawn(Inst self, bool motion) {
    const double angle = rnd() * 2 * kPi;
    const double speed = 0.5 + rnd() * 2.5;
    const double c = call(builtin_fn::cos, angle).real;
    const double s = call(builtin_fn::sin, angle).real;
    self[builtin_var::x] = 120 + c * 4;
    self[builtin_var::y] = 80 + s * 4;
    self[motion ? builtin_var::hspeed : var::dx] = c * speed;
    self[motion ? builtin_var::vspeed : var::dy] = -s * speed;
}

// A new bullet starts already on its way: up to 119 steps along its heading.
void launch(Inst self, bool motion) {
    spawn(self, motion);
    const int steps = int(std::floor(rnd() * 120));
    for (int k = 0; k < steps; ++k) {
        pair(self[builtin_var::x], self[builtin_var::y]) +=
            pair(self[motion ? builtin_var::hspeed : var::dx], self[motion ? builtin_var::vspeed : var::dy]);
    }
}

// Inline in the step events that ask it of every bullet.
[[gnu::always_inline]] inline bool outside(Inst self) {
    return pair(self[builtin_var::x], self[builtin_var::y]).outside(-8, -8, 248, 328);
}

}  // namespace

GAME_EVENT(obj_player, Create, 0) {
    global[var::hits] = 0;
    global[var::frame] = 0;
    global[var::seed] = 2101988;
}

GAME_EVENT(obj_player, Step, 0) {
    global[var::frame] += 1;
    self[builtin_var::x] = 120 + call(builtin_fn::sin, global[var::frame] / 30).real * 80;
}

GAME_EVENT(obj_bullet, Create, 0) {
    launch(self, false);
}

GAME_EVENT(obj_bullet, Step, 0) {
    pair(self[builtin_var::x], self[builtin_var::y]) += pair(self[var::dx], self[var::dy]);
    if (outside(self)) spawn(self, false);
}

GAME_EVENT(obj_bullet, Collision, 0) {
    global[var::hits] += 1;
}

GAME_EVENT(obj_bullet_motion, Create, 0) {
    launch(self, true);
}

// After the built-in motion and the collisions, as the step event form tests after its move.
GAME_EVENT(obj_bullet_motion, Step, 2) {
    if (outside(self)) spawn(self, true);
}

GAME_EVENT(obj_bullet_motion, Collision, 0) {
    global[var::hits] += 1;
}

GAME_EVENT(obj_bullet_outside, Create, 0) {
    launch(self, true);
}

GAME_EVENT(obj_bullet_outside, Other, 0) {
    spawn(self, true);
}

GAME_EVENT(obj_bullet_outside, Collision, 0) {
    global[var::hits] += 1;
}
