// Enemy bullet kind 3: drawn along its flight.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet3, Create, 0) {
    call(builtin_fn::event_inherited);
    self[builtin_var::image_angle] = self[builtin_var::direction];
}
