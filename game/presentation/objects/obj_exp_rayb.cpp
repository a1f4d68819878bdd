// One ray of a three-ray burst, invisible and flat at first.

#include "game/common/game_code.h"

GAME_EVENT(obj_exp_rayb, Create, 0) {
    image_alpha(self) = 0;
    image_xscale(self) = 2;
    image_yscale(self) = 0;
}
