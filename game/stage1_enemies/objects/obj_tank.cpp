// The small ground tank.

#include "game/stage1_enemies/tank.h"

namespace {
constexpr double kLevel1[] = {25, 50}, kLevel2[] = {20, 40, 60}, kLevel3[] = {15, 30, 45, 60};
const tank::Design kDesign{.hp = 50,
                           .gap_divisor = 2,
                           .offset = 3,
                           .volleys = {kLevel1, kLevel2, kLevel3},
                           .rewinds_after = true,
                           .turn = {22, 18, 18},
                           .points = 100};
}  // namespace

GAME_EVENT(obj_tank, Create, 0) {
    tank::create(self, kDesign);
}

GAME_EVENT(obj_tank, Step, 0) {
    tank::step(self, kDesign);
}

GAME_EVENT(obj_tank, Other, 25) {
    tank::die(self, kDesign);
    instance_create(x(self), y(self), obj_groundcrater);
    instance_destroy();
}
