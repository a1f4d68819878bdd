// The impact mark a player shot leaves where it ends.

#include "game/common/game_code.h"

GAME_EVENT(obj_g85_shotmark, Create, 0) {
    image_speed(self) = 0.3;
}

GAME_EVENT(obj_g85_shotmark, Other, 7) {
    instance_destroy();
}
