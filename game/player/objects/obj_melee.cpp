// A melee slash: a short fading animation that ends on the first enemy of the shootable layer.

#include "game/common/game_code.h"

static_assert(obj_en_parent == 0);

GAME_EVENT(obj_melee, Create, 0) {
    self[builtin_var::image_speed] = 0.5;
    self[builtin_var::image_alpha] = 1;
    self[builtin_var::image_yscale] = 1;
    self[builtin_var::alarm][0] = 10;
}

GAME_EVENT(obj_melee, Step, 0) {
    self[builtin_var::image_alpha] -= 0.02;
}

// Above or below the view by half its width.
GAME_EVENT(obj_melee, Alarm, 0) {
    const ScriptValue margin = self[builtin_var::sprite_width] / 2;
    if (self[builtin_var::y] < global[var::yview] - margin ||
        self[builtin_var::y] > global[var::yview] + 320 + margin)
        call(builtin_fn::instance_destroy);
    self[builtin_var::alarm][0] = 10;
}

GAME_EVENT(obj_melee, Collision, 0) {
    if (other[var::z] != 128) return;
    script(pvl_Script_scr_basicshot, self[builtin_var::x], self[builtin_var::y], obj_player_shothit, 5,
           self[builtin_var::direction]);
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_g85_shotmark);
    call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_melee, Other, 7) {
    call(builtin_fn::instance_destroy);
}
