// The boss's head: drawn over whichever form carries it, always its first frame, never tinted.

#include "game/common/game_code.h"

GAME_EVENT(obj_genbuhead, Create, 0) {
    image_speed(self) = 0.5;
}

GAME_EVENT(obj_genbuhead, Draw, 0) {
    draw_set_alpha(1);
    draw_sprite(sprite_index(self), 0, x(self), y(self));
    draw_set_alpha(1);
}
