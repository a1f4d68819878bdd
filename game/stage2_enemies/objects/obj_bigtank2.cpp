// The big ground tank of stages 2, 3 and 5: three aimed volleys in its life, at 15, 25 and 32 of
// a 61-step clock; shot down it leaves seven coins and a large crater that keeps giving coins.

#include "game/combat/volley.h"
#include "game/stage2_enemies/ground_tank.h"

namespace {

using volley::aim;
using volley::Shot;

const ground_tank::Design kDesign{.hp = 100, .shots = 3, .wake = 32, .divisor = 4};

// A spread of obj_bullet4 about aim and a pair of obj_bullet2 30 degrees either side.
struct Level {
    int spread;  // 3 or 5 of aim, -2, +2, -4, +4
    double spread_speed, pair_speed;
};
constexpr Level kLevels[] = {{3, 3, 2}, {5, 4, 3}, {5, 5, 4}};
constexpr double kSpread[] = {0, -2, 2, -4, 4};

void volley_at(Inst self, const Level& level) {
    for (int k = 0; k < level.spread; ++k)
        volley::fire_one(
            self, {.object = obj_bullet4, .speed = level.spread_speed, .turn = kSpread[k], .from = aim});
    for (const double turn : {-30.0, 30.0})
        volley::fire_one(self, {.object = obj_bullet2, .speed = level.pair_speed, .turn = turn, .from = aim});
}

}  // namespace

GAME_EVENT(obj_bigtank2, Create, 0) {
    ground_tank::create(self, kDesign);
}

GAME_EVENT(obj_bigtank2, Step, 0) {
    if (!ground_tank::opening(self, kDesign)) return;
    ground_tank::take_target(self);
    self[var::timer] += 1;
    if (self[var::timer] > 60) self[var::timer] = 0;
    const ScriptValue clock = self[var::timer];
    if ((clock == 15 || clock == 25 || clock == 32) && ground_tank::target_clear(self, kDesign)) {
        for (int level = 1; level <= 3; ++level) {
            if (!(global[var::threatlevel] == level) || !(self[var::num_of_shots] > 0)) continue;
            volley_at(self, kLevels[level - 1]);
            self[var::num_of_shots] -= 1;
            volley::shot_sound(snd_en_shot1);
        }
    }
    ground_tank::closing(self);
}

GAME_EVENT(obj_bigtank2, Other, 25) {
    ground_tank::die(1000);
    instance_create(x(self), y(self), obj_coin);
    for (const double spread : {0.5, 0.7, 1.0, 0.5, 0.7, 1.0}) {
        const ScriptValue coin = instance_create(x(self), y(self), obj_coin);
        hspeed(on(coin)) = random_range(-spread, spread);
    }
    self[var::dead] = instance_create(x(self), y(self), obj_groundcrater);
    const Target crater = on(ScriptValue(self[var::dead]));
    image_xscale(crater) = 1.5;
    image_yscale(crater) = 1.5;
    crater[var::drop] = 1;
    instance_destroy();
}
