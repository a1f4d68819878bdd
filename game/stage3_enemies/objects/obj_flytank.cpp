// The flying tank: comes down carrying its turret, fires four pairs of rings that open like
// scissors, and shot down scatters thirteen coins and three wrecks. It makes its own death test
// (no low-health flash); its turret goes with it.

#include "game/combat/boss_kit.h"
#include "game/stage1_enemies/fighter.h"
#include "game/stage3_enemies/regular.h"

namespace {

using volley::atk_angle;
using volley::Shot;

// Ring A turns with atk_angle, ring B against it.
constexpr Shot kRingA[] = {{.turn = 0, .plus = atk_angle},   {.turn = 45, .plus = atk_angle},
                           {.turn = 90, .plus = atk_angle},  {.turn = 135, .plus = atk_angle},
                           {.turn = 180, .plus = atk_angle}, {.turn = 225, .plus = atk_angle},
                           {.turn = 270, .plus = atk_angle}, {.turn = 315, .plus = atk_angle}};
// At angle 0 both rings share the same eight headings. As these lie 45 apart, a turn of 30 puts
// ring A 30 past them and ring B 15 past; after three such turns, at 90, the rings coincide again.
constexpr Shot kRingB[] = {{.turn = 0, .plus = -atk_angle},   {.turn = 45, .plus = -atk_angle},
                           {.turn = 90, .plus = -atk_angle},  {.turn = 135, .plus = -atk_angle},
                           {.turn = 180, .plus = -atk_angle}, {.turn = 225, .plus = -atk_angle},
                           {.turn = 270, .plus = -atk_angle}, {.turn = 315, .plus = -atk_angle}};
struct Level {
    double speed_a, speed_b, turn;
};
constexpr Level kLevels[] = {{2, 1, 30}, {3, 2, 25}, {3, 2, 20}};

void rings(Inst self) {
    const int row = regular::threat_row();
    // A negative row fires nothing and leaves atk_angle where it was; it must be caught before it
    // is used as an index into kLevels.
    if (row < 0) return;
    const Level& level = kLevels[row];
    volley::fire(self, kRingA, obj_bullet4, level.speed_a);
    volley::fire(self, kRingB, obj_bullet1, level.speed_b);
    // Turned after firing, so the first pair leaves closed. Ring A is the faster at each level, so
    // the two also draw apart in distance.
    self[var::atk_angle] += level.turn;
}

// The coins' offsets, in the order they are made.
constexpr double kCoins[13][2] = {{0, -16}, {0, 0},   {0, 16}, {-16, -16}, {-16, 0}, {-16, 16}, {16, -16},
                                  {16, 0},  {16, 16}, {32, 0}, {-32, 0},   {0, 32},  {0, -32}};

}  // namespace

GAME_EVENT(obj_flytank, Create, 0) {
    self[var::enemyHP] = 90;
    event_inherited();
    self[var::shadow_ok] = global[var::drawshadow] == 1 ? 1 : 0;
    speed(self) = 1;
    direction(self) = 270;
    for (const int32_t v : {var::shot_timer, var::movement, var::made, var::atk_angle, var::thr_timer})
        self[v] = 0;
    self[var::num_of_shots] = 4;
    self[var::mode] = 1;
}

GAME_EVENT(obj_flytank, Step, 0) {
    regular::face(self);
    fighter::exhaust(self);
    // The turret is made once, when the tank comes within one sprite height of the view's top:
    // with yview 1000 and a height of 64, from y 936 on. made guards against a second one.
    if (y(self) >= global[var::yview] - sprite_height(self) && self[var::made] == 0) {
        self[var::tur1] = instance_create(x(self), y(self), obj_hoverturret);
        // The link goes both ways: the tank keeps the turret in tur1, and the turret gets the
        // tank's id as its parent.
        on(ScriptValue(self[var::tur1]))[var::parent] = self[builtin_var::id];
        self[var::made] = 1;
    }
    // User event 15 is the Other 25 handler below, which pays out and destroys the tank.
    if (self[var::enemyHP] <= 0) event_user(15);
    regular::leave(self);
    regular::steer(self, 0.01);
    if (!regular::mode_is(self, 1)) return;
    if (regular::on_screen() && regular::below_line(self, 2)) self[var::shot_timer] += 1;
    // With no hitbox in the room tar becomes 0 instead of keeping an instance that may be gone.
    self[var::tar] =
        instance_exists(obj_hitbox) ? instance_nearest(x(self), y(self), obj_hitbox) : ScriptValue(0.0);
    regular::volley_clock(self, rings);
}

// Carries the turret 8 pixels above its origin.
GAME_EVENT(obj_flytank, Step, 2) {
    // This is the End Step event, which runs after the tank has moved, so the turret does not
    // trail a step behind. made is tested first because tur1 has no value before the turret
    // exists.
    if (self[var::made] == 1 && instance_exists(self[var::tur1])) {
        const Target turret = on(ScriptValue(self[var::tur1]));
        x(turret) = x(self);
        y(turret) = y(self) - 8;
    }
}

// Tied to Destroy, not to the death handler, so the turret is removed whichever instance_destroy
// call ends the tank.
GAME_EVENT(obj_flytank, Destroy, 0) {
    boss_kit::remove_part(self, var::tur1);
}

GAME_EVENT(obj_flytank, Other, 25) {
    script(pvl_Script_scr_addscore, 100, 180, 1);
    instance_create(x(self), y(self), obj_explosion);
    // The offsets make a three by three grid 16 pixels apart, with one more coin 32 pixels out on
    // each side.
    for (const auto& offset : kCoins) instance_create(x(self) + offset[0], y(self) + offset[1], obj_coin);
    regular::death_sound(self);
    regular::throw_wreck(self, obj_flytankfried);
    regular::throw_wreck(self, obj_sailorfried);
    regular::throw_wreck(self, obj_sailorfried);
    instance_destroy();
}
