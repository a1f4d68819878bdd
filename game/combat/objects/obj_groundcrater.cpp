// A crater left on the ground; one marked to drop launches a coin every 17 steps.

#include "game/common/game_code.h"

GAME_EVENT(obj_groundcrater, Create, 0) {
    image_speed(self) = 0.1;
    self[var::drop] = 0;
    self[var::timer] = 0;
}

GAME_EVENT(obj_groundcrater, Step, 0) {
    if (y(self) > global[var::yview] + 320 + sprite_width(self) / 2) instance_destroy();
    self[var::timer] += 1;
    if (self[var::timer] > 16) self[var::timer] = 0;
    if (self[var::timer] == 16 && self[var::drop] == 1)
        script(pvl_Script_scr_basicshot, x(self), y(self), obj_coin, 2, 90);
}
