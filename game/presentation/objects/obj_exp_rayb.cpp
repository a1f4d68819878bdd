// One ray of a three-ray burst, invisible and flat at first.

#include "game/common/game_code.h"

GAME_EVENT(obj_exp_rayb, Create, 0) {
    self[builtin_var::image_alpha] = 0;
    self[builtin_var::image_xscale] = 2;
    self[builtin_var::image_yscale] = 0;
}
