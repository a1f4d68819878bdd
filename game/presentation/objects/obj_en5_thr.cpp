// A small exhaust flame of an air enemy, flickering to a new angle every step.

#include "game/common/game_code.h"

GAME_EVENT(obj_en5_thr, Create, 0) {
    self[builtin_var::image_speed] = 0.5;
}

GAME_EVENT(obj_en5_thr, Step, 0) {
    self[builtin_var::image_angle] = call(builtin_fn::random, 360);
}

GAME_EVENT(obj_en5_thr, Other, 7) {
    call(builtin_fn::instance_destroy);
}
