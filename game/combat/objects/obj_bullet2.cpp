// Enemy bullet kind 2: a slowly turning ring drawn upright.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet2, Create, 0) {
    call(builtin_fn::event_inherited);
    self[builtin_var::image_speed] = 0.25;
    self[builtin_var::image_angle] = 0;
}
