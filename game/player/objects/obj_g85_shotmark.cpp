// The impact mark a player shot leaves where it ends.

#include "game/common/game_code.h"

GAME_EVENT(obj_g85_shotmark, Create, 0) {
    self[builtin_var::image_speed] = 0.3;
}

GAME_EVENT(obj_g85_shotmark, Other, 7) {
    call(builtin_fn::instance_destroy);
}
