// A small explosion: one run of its animation at a random alpha and a fixed size.

#include "game/common/game_code.h"

GAME_EVENT(obj_oldexplosion, Create, 0) {
    self[builtin_var::image_alpha] = call(builtin_fn::choose, 0.2, 0.3, 0.4, 0.5, 0.6);
    self[builtin_var::image_speed] = 0.5;
    self[builtin_var::image_xscale] = 1.5;
    self[builtin_var::image_yscale] = 1.5;
}

GAME_EVENT(obj_oldexplosion, Other, 7) {
    call(builtin_fn::instance_destroy);
}
