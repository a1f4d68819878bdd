// A explosion of a destroyed enemy: one run of its animation, at a random alpha, speed, size and mirroring.

#include "game/common/game_code.h"

GAME_EVENT(obj_explosion, Create, 0) {
    self[builtin_var::image_alpha] = call(builtin_fn::choose, 0.2, 0.3, 0.4, 0.5, 0.6);
    self[builtin_var::image_speed] = call(builtin_fn::choose, 0.5, 1);
    const ScriptValue size = call(builtin_fn::random_range, 0.75, 1.125);
    self[builtin_var::image_xscale] = size * call(builtin_fn::choose, -1, 1);
    self[builtin_var::image_yscale] = size * call(builtin_fn::choose, -1, 1);
}

GAME_EVENT(obj_explosion, Other, 7) {
    call(builtin_fn::instance_destroy);
}
