// A blast ring: every enemy bullet it touches becomes a spark. It grows while it fades.

#include "game/common/game_code.h"

static_assert(obj_bullettarget == 172);

GAME_EVENT(obj_bombcircle, Create, 0) {
    self[builtin_var::alarm][0] = 40;
}

GAME_EVENT(obj_bombcircle, Step, 0) {
    self[builtin_var::image_xscale] += 0.05;
    self[builtin_var::image_yscale] += 0.05;
    self[builtin_var::image_alpha] -= 0.02;
}

GAME_EVENT(obj_bombcircle, Alarm, 0) {
    call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_bombcircle, Collision, 172) {
    call(builtin_fn::instance_create, other[builtin_var::x], other[builtin_var::y], obj_player_shothit);
    WITH(-2 /* other */) {
        call(builtin_fn::instance_destroy);
    }
}
