// A white band that widens to the view's width and fades.

#include "game/common/game_code.h"

GAME_EVENT(obj_expwhite, Create, 0) {
    image_xscale(self) = 0;
    image_yscale(self) = 320;
    image_alpha(self) = 1;
}

GAME_EVENT(obj_expwhite, Step, 0) {
    if (image_xscale(self) < 120) image_xscale(self) += 10;
    if (image_xscale(self) == 120) {
        image_alpha(self) -= 0.02;
        if (image_alpha(self) < 0.02) instance_destroy();
    }
}
