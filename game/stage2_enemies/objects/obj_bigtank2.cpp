// The big stage-2 ground tank: three aimed volleys in its life on a 61-step clock, seven coins and
// a larger crater that keeps throwing coins.

#include "game/stage2_enemies/ground_tank.h"

namespace {

using volley::aim;
using volley::Shot;

// A spread of obj_bullet4 about the aim and a pair of obj_bullet2 thirty degrees either side.
constexpr Shot kLevel1[] = {{obj_bullet4, 3, 0, aim},
                            {obj_bullet4, 3, -2, aim},
                            {obj_bullet4, 3, 2, aim},
                            {obj_bullet2, 2, -30, aim},
                            {obj_bullet2, 2, 30, aim}};
constexpr Shot kLevel2[] = {{obj_bullet4, 4, 0, aim},  {obj_bullet4, 4, -2, aim}, {obj_bullet4, 4, 2, aim},
                            {obj_bullet4, 4, -4, aim}, {obj_bullet4, 4, 4, aim},  {obj_bullet2, 3, -30, aim},
                            {obj_bullet2, 3, 30, aim}};
constexpr Shot kLevel3[] = {{obj_bullet4, 5, 0, aim},  {obj_bullet4, 5, -2, aim}, {obj_bullet4, 5, 2, aim},
                            {obj_bullet4, 5, -4, aim}, {obj_bullet4, 5, 4, aim},  {obj_bullet2, 4, -30, aim},
                            {obj_bullet2, 4, 30, aim}};
constexpr std::span<const Shot> kLevels[] = {kLevel1, kLevel2, kLevel3};

void fire(Inst self, int level) {
    if (level == 0 || !(self[var::num_of_shots] > 0)) return;
    volley::fire(self, kLevels[level - 1]);
    self[var::num_of_shots] -= 1;
    volley::shot_sound(snd_en_shot1);
}

constexpr double kVolleys[] = {15, 25, 32};
const ground_tank::Design kDesign{.hp = 100,
                                  .shots = 3,
                                  .wake = 32,
                                  .volleys = kVolleys,
                                  .rewinds_past_60 = true,
                                  .gap_divisor = 4,
                                  .fire = fire,
                                  .points = 1000};

}  // namespace

GAME_EVENT(obj_bigtank2, Create, 0) {
    ground_tank::create(self, kDesign);
}

GAME_EVENT(obj_bigtank2, Step, 0) {
    ground_tank::step(self, kDesign);
}

GAME_EVENT(obj_bigtank2, Other, 25) {
    ground_tank::die(kDesign);
    const ScriptValue at_x = x(self), at_y = y(self);
    instance_create(at_x, at_y, obj_coin);
    for (const double spread : {0.5, 0.7, 1.0, 0.5, 0.7, 1.0}) {
        const ScriptValue coin = instance_create(at_x, at_y, obj_coin);
        hspeed(on(coin)) = random_range(-spread, spread);
    }
    self[var::dead] = instance_create(at_x, at_y, obj_groundcrater);
    const Target crater = on(ScriptValue(self[var::dead]));
    image_xscale(crater) = 1.5;
    image_yscale(crater) = 1.5;
    crater[var::drop] = 1;
    instance_destroy();
}
