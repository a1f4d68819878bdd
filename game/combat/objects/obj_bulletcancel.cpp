// The spark a cancelled bullet turns into: it keeps the bullet's motion, plays its sparkle once
// and is gone.

#include "game/common/game_code.h"

GAME_EVENT(obj_bulletcancel, Create, 0) {
    image_speed(self) = 0.5;
}

GAME_EVENT(obj_bulletcancel, Other, 7) {
    instance_destroy();
}
