// The building in the boss's path: shots only knock coins loose; the boss or its hull crushes it
// and the stage changes its scenery.

#include "game/common/game_code.h"

namespace {

// Runs on the building: the stage controllers hear of it, then one hit and its death at once.
void crushed() {
    WITH(obj_ctrl_stage) game::self_var(var::bosstransit) = 1;
    script(pvl_Script_enhit_scr, 13);
    event_user(15);
}

}  // namespace

GAME_EVENT(obj_building, Create, 0) {
    self[var::enemyHP] = 9999;
    event_inherited();
    self[var::timer] = 0;
    direction(self) = 270;
    image_xscale(self) = 1;
    image_yscale(self) = 1;
    self[var::can_collide] = 0;
    self[var::can_damage] = 1;
    self[var::yminimum] = 0.0 - sprite_height(self);
}

GAME_EVENT(obj_building, Step, 0) {
    image_angle(self) = direction(self);
    if (self[var::timer] > 0) self[var::timer] -= 1;
    if (self[var::enemyHP] < 9999 && self[var::timer] == 0) {
        instance_create(x(self) + random_range(-80, 80), global[var::yview], obj_coin);
        self[var::timer] = 8;
        self[var::enemyHP] = 9999;
    }
}

GAME_EVENT(obj_building, Collision, 23) {
    crushed();
}

GAME_EVENT(obj_building, Collision, 4) {
    crushed();
}

GAME_EVENT(obj_building, Other, 25) {
    script(pvl_Script_scr_addscore, 1000, 1, 1);
    const ScriptValue at_x = x(self), at_y = y(self);
    const ScriptValue w = sprite_width(self), h = sprite_height(self);
    for (int k = 0; k < 14; ++k)
        instance_create(at_x + random_range(0.0 - w, w), at_y + random_range(0.0 - h, h), obj_explosion);
    script(pvl_Script_scr_playsnd, choose(snd_en_airdeath, snd_en_airdeath2), 1);
    instance_create(at_x, at_y, obj_coin);
    for (const int32_t coin : {var::b2, var::a2, var::c2, var::b, var::a, var::c}) {
        const double spread = coin == var::b2 || coin == var::b   ? 0.5
                              : coin == var::a2 || coin == var::a ? 0.7
                                                                  : 1;
        self[coin] = instance_create(at_x, at_y, obj_coin);
        hspeed(on(ScriptValue(self[coin]))) = random_range(-spread, spread);
    }
    instance_destroy();
}
