// The battleship's hull: drawn under the boss where the boss puts it each step, and left where
// the boss last was once the boss has gone.

#include "game/common/game_code.h"

GAME_EVENT(obj_battleshipbody, Create, 0) {
    image_speed(self) = 0.5;
}

// The first frame, fully opaque, whatever alpha was left set.
GAME_EVENT(obj_battleshipbody, Draw, 0) {
    draw_set_alpha(1);
    draw_sprite(sprite_index(self), 0, x(self), y(self));
    draw_set_alpha(1);
}
