// The big ground tank: more volleys on a 61-step cycle, seven coins and a larger crater.

#include "game/stage1_enemies/tank.h"

namespace {
constexpr double kLevel1[] = {10, 20, 35, 55}, kLevel2[] = {10, 20, 30, 40, 50},
                 kLevel3[] = {8, 16, 24, 32, 40, 48};
const tank::Design kDesign{250, 4, 8, {kLevel1, kLevel2, kLevel3}, false, {11, 11, 11}, 1000};
}  // namespace

GAME_EVENT(obj_bigtank, Create, 0) {
    tank::create(self, kDesign);
}

GAME_EVENT(obj_bigtank, Step, 0) {
    tank::step(self, kDesign);
}

GAME_EVENT(obj_bigtank, Other, 25) {
    tank::die(self, kDesign);
    const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
    for (const double spread : {0.5, 0.7, 1.0, 0.5, 0.7, 1.0}) {
        const ScriptValue coin = call(builtin_fn::instance_create, x, y, obj_coin);
        on(coin)[builtin_var::hspeed] = call(builtin_fn::random_range, -spread, spread);
    }
    const ScriptValue crater = call(builtin_fn::instance_create, x, y, obj_groundcrater);
    on(crater)[builtin_var::image_xscale] = 1.5;
    on(crater)[builtin_var::image_yscale] = 1.5;
    call(builtin_fn::instance_destroy);
}
