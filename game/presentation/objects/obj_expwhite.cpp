// A white band that widens to the view's width and fades.

#include "game/common/game_code.h"

GAME_EVENT(obj_expwhite, Create, 0) {
    self[builtin_var::image_xscale] = 0;
    self[builtin_var::image_yscale] = 320;
    self[builtin_var::image_alpha] = 1;
}

GAME_EVENT(obj_expwhite, Step, 0) {
    if (self[builtin_var::image_xscale] < 120) self[builtin_var::image_xscale] += 10;
    if (self[builtin_var::image_xscale] == 120) {
        self[builtin_var::image_alpha] -= 0.02;
        if (self[builtin_var::image_alpha] < 0.02) call(builtin_fn::instance_destroy);
    }
}
