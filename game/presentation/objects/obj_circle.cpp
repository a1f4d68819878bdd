// The ring shown where an item was picked up: it grows until scale 20.

#include "game/common/game_code.h"

GAME_EVENT(obj_circle, Create, 0) {
    self[builtin_var::image_alpha] = 0.5;
}

GAME_EVENT(obj_circle, Step, 0) {
    self[builtin_var::image_yscale] += 0.2;
    self[builtin_var::image_xscale] += 0.2;
    if (self[builtin_var::image_xscale] == 20) call(builtin_fn::instance_destroy);
}
