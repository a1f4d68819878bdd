// A blast ring: every enemy bullet it touches becomes a spark. It grows while it fades.

#include "game/common/game_code.h"

static_assert(obj_bullettarget == 172);

GAME_EVENT(obj_bombcircle, Create, 0) {
    alarm(self)[0] = 40;
}

GAME_EVENT(obj_bombcircle, Step, 0) {
    image_xscale(self) += 0.05;
    image_yscale(self) += 0.05;
    image_alpha(self) -= 0.02;
}

GAME_EVENT(obj_bombcircle, Alarm, 0) {
    instance_destroy();
}

GAME_EVENT(obj_bombcircle, Collision, 172) {
    instance_create(x(other), y(other), obj_player_shothit);
    WITH(-2 /* other */) {
        instance_destroy();
    }
}
