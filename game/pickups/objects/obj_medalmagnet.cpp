// The magnet ring the ship keeps while FOCUS is held: it grows, turns, and shrinks away once let go.

#include "game/common/game_code.h"

GAME_EVENT(obj_medalmagnet, Create, 0) {
    image_angle(self) = 0;
    image_xscale(self) = 0.1;
    image_yscale(self) = 0.1;
    self[var::shrink] = 0;
}

GAME_EVENT(obj_medalmagnet, Step, 0) {
    image_angle(self) += 2;
    if (self[var::shrink] == 0) {
        if (image_xscale(self) < 1.5) image_xscale(self) += 0.02;
        if (image_yscale(self) < 1.5) image_yscale(self) += 0.02;
    } else {
        if (image_xscale(self) > 0) image_xscale(self) -= 0.02;
        if (image_yscale(self) > 0) image_yscale(self) -= 0.02;
    }
    if (image_xscale(self) == 0) instance_destroy();
}
