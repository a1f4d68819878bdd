// The small ground tank of stages 2, 3 and 5: a pair of parallel bullets at the player at 20 and
// 45 of a 50-step clock (nine pairs at the lowest threat level, no limit above it).

#include "game/combat/volley.h"
#include "game/stage2_enemies/ground_tank.h"

namespace {

using volley::aim;
using volley::Shot;

const ground_tank::Design kDesign{.hp = 25, .shots = 9, .wake = 24, .divisor = 2};

constexpr volley::Point kUpper{var::aim, 0, -3}, kLower{var::aim, 0, 3};
constexpr Shot kPair[] = {{.turn = 0, .from = kUpper}, {.turn = 0, .from = kLower}};
constexpr Shot kThreePairs[] = {{.turn = 0, .from = kUpper},  {.turn = 0, .from = kLower},
                                {.turn = 1, .from = kUpper},  {.turn = 1, .from = kLower},
                                {.turn = -1, .from = kUpper}, {.turn = -1, .from = kLower}};

// Only the lowest threat level counts its volleys.
void volley_at_level(Inst self) {
    if (!(self[var::num_of_shots] > 0)) return;
    if (global[var::threatlevel] == 1) {
        volley::fire(self, kPair, obj_bullet2, 2);
        self[var::num_of_shots] -= 1;
    }
    if (global[var::threatlevel] == 2) volley::fire(self, kPair, obj_bullet2, 4);
    if (global[var::threatlevel] == 3) volley::fire(self, kThreePairs, obj_bullet2, 5);
}

}  // namespace

GAME_EVENT(obj_tank2, Create, 0) {
    ground_tank::create(self, kDesign);
}

GAME_EVENT(obj_tank2, Step, 0) {
    if (!ground_tank::opening(self, kDesign)) return;
    ground_tank::take_target(self);
    self[var::timer] += 1;
    const ScriptValue clock = self[var::timer];
    if ((clock == 20 || clock == 45) && ground_tank::target_clear(self, kDesign)) {
        volley_at_level(self);
        volley::shot_sound(snd_en_shot1);
    }
    if (self[var::timer] == 50) self[var::timer] = 0;
    ground_tank::closing(self);
}

GAME_EVENT(obj_tank2, Other, 25) {
    ground_tank::die(100);
    for (const double drift : {0.1, -0.1}) {
        const ScriptValue coin = instance_create(x(self), y(self), obj_coin);
        hspeed(on(coin)) = drift;
    }
    self[var::dead] = instance_create(x(self), y(self), obj_groundcrater);
    instance_destroy();
}
