// The spark of a player shot's hit.

#include "game/common/game_code.h"

GAME_EVENT(obj_player_shothit, Create, 0) {
    self[builtin_var::image_angle] = call(builtin_fn::random, 360);
    self[builtin_var::image_xscale] = 0.5;
    self[builtin_var::image_yscale] = 0.5;
}

GAME_EVENT(obj_player_shothit, Other, 7) {
    call(builtin_fn::instance_destroy);
}
