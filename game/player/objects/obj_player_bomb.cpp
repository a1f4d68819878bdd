// One piece of an extra ship's bomb ring: the enemy bullets it touches become cancel sparks.

#include "game/common/game_code.h"

static_assert(obj_bullettarget == 172);

GAME_EVENT(obj_player_bomb, Create, 0) {
    self[builtin_var::image_speed] = 0.1;
    self[builtin_var::image_angle] = call(builtin_fn::irandom, 360);
    self[builtin_var::image_xscale] = 2;
    self[builtin_var::image_yscale] = 2;
}

GAME_EVENT(obj_player_bomb, Collision, 172) {
    WITH(-2 /* other */) {
        call(builtin_fn::instance_change, obj_bulletcancel, 1);
    }
}

GAME_EVENT(obj_player_bomb, Other, 7) {
    call(builtin_fn::instance_destroy);
}
