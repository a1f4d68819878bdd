// A melee slash: a short fading animation that ends on the first enemy of the shootable layer.

#include "game/common/game_code.h"

static_assert(obj_en_parent == 0);

GAME_EVENT(obj_melee, Create, 0) {
    image_speed(self) = 0.5;
    image_alpha(self) = 1;
    image_yscale(self) = 1;
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_melee, Step, 0) {
    image_alpha(self) -= 0.02;
}

// Above or below the view by half its width.
GAME_EVENT(obj_melee, Alarm, 0) {
    const ScriptValue margin = sprite_width(self) / 2;
    if (y(self) < global[var::yview] - margin || y(self) > global[var::yview] + 320 + margin)
        instance_destroy();
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_melee, Collision, 0) {
    if (other[var::z] != 128) return;
    script(pvl_Script_scr_basicshot, x(self), y(self), obj_player_shothit, 5, direction(self));
    instance_create(x(self), y(self), obj_g85_shotmark);
    instance_destroy();
}

GAME_EVENT(obj_melee, Other, 7) {
    instance_destroy();
}
