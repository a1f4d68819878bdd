// The ground shadow of an enemy: its sprite darkened, a little below and to the right.

#include "game/common/game_code.h"

GAME_SCRIPT(scr_shadow) {
    call(builtin_fn::draw_sprite_ext, self[builtin_var::sprite_index], self[builtin_var::image_index],
         self[builtin_var::x] + 8, self[builtin_var::y] + 8, self[builtin_var::image_xscale],
         self[builtin_var::image_yscale], self[builtin_var::image_angle], 0, 0.4);
    return 0;
}
