// An explosion that shows on every second step only.

#include "game/common/game_code.h"

GAME_EVENT(boomx_obj, Create, 0) {
    self[var::frame] = 0;
    self[var::spx] = 0;
}

GAME_EVENT(boomx_obj, Alarm, 0) {
    self[builtin_var::speed] = self[var::spx];
    self[builtin_var::image_alpha] = 1;
    self[builtin_var::image_speed] = 0.5;
}

GAME_EVENT(boomx_obj, Step, 0) {
    self[var::frame] += 1;
    if (self[var::frame] < 2) {
        self[builtin_var::visible] = 1;
    } else {
        self[builtin_var::visible] = 0;
        self[var::frame] = 0;
    }
}

GAME_EVENT(boomx_obj, Other, 7) {
    call(builtin_fn::instance_destroy);
}
