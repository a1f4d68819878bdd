// The small ground tank.

#include "game/stage1_enemies/tank.h"

namespace {
constexpr double kTankLevel1[] = {25, 50}, kTankLevel2[] = {20, 40, 60}, kTankLevel3[] = {15, 30, 45, 60};
// The timer rewinds on the step of the last volley, so the spacing stays even: at level 1 every 25
// steps, from 50 round to 25. The last value in each list must be its largest.
const tank::Design kTankDesign{.hp = 50,
                               .gap_divisor = 2,
                               .offset = 3,
                               .volleys = {kTankLevel1, kTankLevel2, kTankLevel3},
                               .rewinds_after = true,
                               .turn = {22, 18, 18},
                               .points = 100};
}  // namespace

GAME_EVENT(obj_tank, Create, 0) {
    tank::create(self, kTankDesign);
}

GAME_EVENT(obj_tank, Step, 0) {
    tank::step(self, kTankDesign);
}

GAME_EVENT(obj_tank, Other, 25) {
    // This does not destroy the tank, so the crater can still use its position.
    tank::die(self, kTankDesign);
    instance_create(x(self), y(self), obj_groundcrater);
    instance_destroy();
}
