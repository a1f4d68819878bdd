// The big ground tank: more volleys on a 61-step cycle, seven coins and a larger crater.

#include "game/stage1_enemies/tank.h"

namespace {
// Each value must lie within 1 to 60, because the timer is set back to 0 before the comparison
// once it passes 60.
constexpr double kLevel1[] = {10, 20, 35, 55}, kLevel2[] = {10, 20, 30, 40, 50},
                 kLevel3[] = {8, 16, 24, 32, 40, 48};
// At most eight volleys are fired in a tank's life, so level 1 spends them over two cycles of
// four, and level 3 fires six in the first cycle and two in the second.
const tank::Design kDesign{.hp = 250,
                           .gap_divisor = 4,
                           .offset = 8,
                           .volleys = {kLevel1, kLevel2, kLevel3},
                           .rewinds_after = false,
                           .turn = {11, 11, 11},
                           .points = 1000};
}  // namespace

GAME_EVENT(obj_bigtank, Create, 0) {
    tank::create(self, kDesign);
}

GAME_EVENT(obj_bigtank, Step, 0) {
    tank::step(self, kDesign);
}

GAME_EVENT(obj_bigtank, Other, 25) {
    // The shared death leaves the tank alive, so its position can still be read here. It drops the
    // first coin and the loop adds six.
    tank::die(self, kDesign);
    const ScriptValue at_x = x(self), at_y = y(self);
    for (const double spread : {0.5, 0.7, 1.0, 0.5, 0.7, 1.0}) {
        const ScriptValue coin = instance_create(at_x, at_y, obj_coin);
        hspeed(on(coin)) = random_range(-spread, spread);
    }
    const ScriptValue crater = instance_create(at_x, at_y, obj_groundcrater);
    image_xscale(on(crater)) = 1.5;
    image_yscale(on(crater)) = 1.5;
    instance_destroy();
}
