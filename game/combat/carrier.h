#pragma once
// The item carriers: 10 hit points, straight down at 2 px per step trailing exhaust flames; shot
// down they leave their item, coins, an explosion and a falling wreck.

#include "game/common/game_code.h"

namespace carrier {

inline void create(Inst self) {
    self[var::enemyHP] = 10;
    event_inherited();
    direction(self) = 270;
    // The fighter's picture, turned to the heading as the fighters turn theirs.
    image_angle(self) = direction(self);
    speed(self) = 2;
}

inline void step(Inst self) {
    script(pvl_Script_scr_basicshot, x(self), y(self) - 30, obj_en_thr, 3, 90);
    // Past the band below the view it can no longer be reached.
    if (y(self) > global[var::yview] + 480) instance_destroy();
}

inline void die(Inst self, int32_t item) {
    const ScriptValue at_x = x(self), at_y = y(self);
    script(pvl_Script_scr_playsnd, snd_en_airdeath, 1);
    instance_create(at_x, at_y, obj_explosion);
    instance_create(at_x, at_y, item);
    for (int k = 0; k < 3; ++k) {
        const ScriptValue coin = instance_create(at_x, at_y, obj_coin);
        hspeed(on(coin)) = random_range(-0.5, 0.5);
    }
    script(pvl_Script_scr_basicshot_nia, at_x, at_y, obj_en1fried, 2, 270);
    instance_destroy();
}

}  // namespace carrier
