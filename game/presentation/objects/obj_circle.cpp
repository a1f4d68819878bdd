// The ring shown where an item was picked up: it grows until scale 20.

#include "game/common/game_code.h"

GAME_EVENT(obj_circle, Create, 0) {
    image_alpha(self) = 0.5;
}

GAME_EVENT(obj_circle, Step, 0) {
    image_yscale(self) += 0.2;
    image_xscale(self) += 0.2;
    if (image_xscale(self) == 20) instance_destroy();
}
