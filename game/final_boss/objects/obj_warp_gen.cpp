// The warp tunnel: a generator at the view's centre lays a dark backdrop under the field and sends
// out a ring every 16 steps; each ring grows, turns and fades past the view's edges.

#include "game/common/game_code.h"

GAME_EVENT(obj_warp_gen, Create, 0) {
    self[var::timer] = 9;
    self[var::v] = spr_warp2;
    instance_create(x(self), y(self), obj_warp_bkg);
}

GAME_EVENT(obj_warp_gen, Step, 0) {
    x(self) = global[var::xview] + 120;
    y(self) = global[var::yview] + 160;
    self[var::timer] += 1;
    if (self[var::timer] == 16) {
        // The vertical offset is drawn first.
        const ScriptValue dy = random_range(-5, 5);
        const ScriptValue dx = random_range(-5, 5);
        self[var::w] = instance_create(x(self) + dx, y(self) + dy, obj_warp);
        sprite_index(on(ScriptValue(self[var::w]))) = self[var::v];
        self[var::timer] = 0;
    }
}

GAME_EVENT(obj_warp_gen, Other, 5) {
    instance_destroy();
}

GAME_EVENT(obj_warp_gen, Destroy, 0) {
    script(pvl_Script_scr_playsnd, snd_warp_exit2, 1);
}
