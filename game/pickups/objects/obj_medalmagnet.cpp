// The magnet ring the ship keeps while FOCUS is held: it grows, turns, and shrinks away once let go.

#include "game/common/game_code.h"

GAME_EVENT(obj_medalmagnet, Create, 0) {
    self[builtin_var::image_angle] = 0;
    self[builtin_var::image_xscale] = 0.1;
    self[builtin_var::image_yscale] = 0.1;
    self[var::shrink] = 0;
}

GAME_EVENT(obj_medalmagnet, Step, 0) {
    self[builtin_var::image_angle] += 2;
    if (self[var::shrink] == 0) {
        if (self[builtin_var::image_xscale] < 1.5) self[builtin_var::image_xscale] += 0.02;
        if (self[builtin_var::image_yscale] < 1.5) self[builtin_var::image_yscale] += 0.02;
    } else {
        if (self[builtin_var::image_xscale] > 0) self[builtin_var::image_xscale] -= 0.02;
        if (self[builtin_var::image_yscale] > 0) self[builtin_var::image_yscale] -= 0.02;
    }
    if (self[builtin_var::image_xscale] == 0) call(builtin_fn::instance_destroy);
}
