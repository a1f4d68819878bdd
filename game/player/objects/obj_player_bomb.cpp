// One piece of an extra ship's bomb ring: the enemy bullets it touches become cancel sparks.

#include "game/common/game_code.h"

static_assert(obj_bullettarget == 172);

GAME_EVENT(obj_player_bomb, Create, 0) {
    image_speed(self) = 0.1;
    image_angle(self) = irandom(360);
    image_xscale(self) = 2;
    image_yscale(self) = 2;
}

GAME_EVENT(obj_player_bomb, Collision, 172) {
    WITH(-2 /* other */) {
        instance_change(obj_bulletcancel, 1);
    }
}

GAME_EVENT(obj_player_bomb, Other, 7) {
    instance_destroy();
}
