#pragma once
// The item carriers: 10 hit points, straight down at 2 px per step trailing exhaust flames; shot
// down they leave their item, coins, an explosion and a falling wreck.

#include "game/common/game_code.h"

namespace carrier {

inline void create(Inst self) {
    self[var::enemyHP] = 10;
    call(builtin_fn::event_inherited);
    self[builtin_var::direction] = 270;
    self[builtin_var::speed] = 2;
}

inline void step(Inst self) {
    script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y] - 30, obj_en_thr, 3, 90);
    // Past the band below the view it can no longer be reached.
    if (self[builtin_var::y] > global[var::yview] + 480) call(builtin_fn::instance_destroy);
}

inline void die(Inst self, int32_t item) {
    const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
    script(pvl_Script_scr_playsnd, snd_en_airdeath, 1);
    call(builtin_fn::instance_create, x, y, obj_explosion);
    call(builtin_fn::instance_create, x, y, item);
    for (int k = 0; k < 3; ++k) {
        const ScriptValue coin = call(builtin_fn::instance_create, x, y, obj_coin);
        on(coin)[builtin_var::hspeed] = call(builtin_fn::random_range, -0.5, 0.5);
    }
    script(pvl_Script_scr_basicshot_nia, x, y, obj_en1fried, 2, 270);
    call(builtin_fn::instance_destroy);
}

}  // namespace carrier
