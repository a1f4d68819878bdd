// One explosion of a generator: plays its animation once while it drifts.

#include "game/common/game_code.h"

GAME_EVENT(boom_obj, Create, 0) {
    self[var::spx] = 0;
}

GAME_EVENT(boom_obj, Alarm, 0) {
    self[builtin_var::speed] = self[var::spx];
    self[builtin_var::image_alpha] = 1;
    self[builtin_var::image_speed] = 0.5;
}

GAME_EVENT(boom_obj, Other, 7) {
    call(builtin_fn::instance_destroy);
}
