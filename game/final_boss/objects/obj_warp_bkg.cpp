// The warp tunnel's dark backdrop over the view: it fades in over its room and out in the next,
// where it ends.

#include "game/common/game_code.h"

GAME_EVENT(obj_warp_bkg, Create, 0) {
    self[var::alpha] = 0;
    self[var::r] = room();
}

GAME_EVENT(obj_warp_bkg, Step, 0) {
    if (room() == self[var::r] && self[var::alpha] < 1)
        self[var::alpha] += 0.01;
    else if (self[var::alpha] > 0)
        self[var::alpha] -= 0.01;
    else
        instance_destroy();
}

GAME_EVENT(obj_warp_bkg, Draw, 0) {
    call(builtin_fn::draw_sprite_stretched_ext, spr_dbluepixel, 0, global[var::xview], global[var::yview],
         240, 320, c_white, self[var::alpha]);
}
