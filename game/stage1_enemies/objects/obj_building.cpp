// The building in the boss's path: shots only knock coins loose; the boss or its hull crushes it
// and the stage changes its scenery.

#include "game/common/game_code.h"

namespace {

// Runs on the building: the stage controllers hear of it, then one hit and its death at once.
void crushed() {
    WITH(obj_ctrl_stage) game::self_var(var::bosstransit) = 1;
    script(pvl_Script_enhit_scr, 13);
    call(builtin_fn::event_user, 15);
}

}  // namespace

GAME_EVENT(obj_building, Create, 0) {
    self[var::enemyHP] = 9999;
    call(builtin_fn::event_inherited);
    self[var::timer] = 0;
    self[builtin_var::direction] = 270;
    self[builtin_var::image_xscale] = 1;
    self[builtin_var::image_yscale] = 1;
    self[var::can_collide] = 0;
    self[var::can_damage] = 1;
    self[var::yminimum] = 0.0 - self[builtin_var::sprite_height];
}

GAME_EVENT(obj_building, Step, 0) {
    self[builtin_var::image_angle] = self[builtin_var::direction];
    if (self[var::timer] > 0) self[var::timer] -= 1;
    if (self[var::enemyHP] < 9999 && self[var::timer] == 0) {
        call(builtin_fn::instance_create, self[builtin_var::x] + call(builtin_fn::random_range, -80, 80),
             global[var::yview], obj_coin);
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
    const ScriptValue x = self[builtin_var::x], y = self[builtin_var::y];
    const ScriptValue w = self[builtin_var::sprite_width], h = self[builtin_var::sprite_height];
    for (int k = 0; k < 14; ++k)
        call(builtin_fn::instance_create, x + call(builtin_fn::random_range, 0.0 - w, w),
             y + call(builtin_fn::random_range, 0.0 - h, h), obj_explosion);
    script(pvl_Script_scr_playsnd, call(builtin_fn::choose, snd_en_airdeath, snd_en_airdeath2), 1);
    call(builtin_fn::instance_create, x, y, obj_coin);
    for (const int32_t coin : {var::b2, var::a2, var::c2, var::b, var::a, var::c}) {
        const double spread = coin == var::b2 || coin == var::b   ? 0.5
                              : coin == var::a2 || coin == var::a ? 0.7
                                                                  : 1;
        self[coin] = call(builtin_fn::instance_create, x, y, obj_coin);
        on(ScriptValue(self[coin]))[builtin_var::hspeed] = call(builtin_fn::random_range, -spread, spread);
    }
    call(builtin_fn::instance_destroy);
}
