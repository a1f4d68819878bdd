// The ground shadow of an enemy: its sprite darkened, a little below and to the right.

#include "game/common/game_code.h"

GAME_SCRIPT(scr_shadow) {
    draw_sprite_ext(sprite_index(self), image_index(self), x(self) + 8, y(self) + 8, image_xscale(self),
                    image_yscale(self), image_angle(self), 0, 0.4);
    return 0;
}
