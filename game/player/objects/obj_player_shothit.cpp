// The spark of a player shot's hit.

#include "game/common/game_code.h"

GAME_EVENT(obj_player_shothit, Create, 0) {
    image_angle(self) = random(360);
    image_xscale(self) = 0.5;
    image_yscale(self) = 0.5;
}

GAME_EVENT(obj_player_shothit, Other, 7) {
    instance_destroy();
}
