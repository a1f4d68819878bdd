// The power item: falls faster and faster, turns back from the view's edges, erases the bullets
// that touch it, and is gone once it has fallen out below the view.

#include "game/pickups/items.h"

static_assert(obj_player == 104 && obj_bullettarget == 172);

GAME_EVENT(obj_powerup, Create, 0) {
    self[builtin_var::image_speed] = 0.5;
    self[builtin_var::vspeed] = 0;
}

GAME_EVENT(obj_powerup, Step, 0) {
    self[builtin_var::vspeed] += 0.005;
    if (self[builtin_var::x] < global[var::xview] + 16 || self[builtin_var::x] > global[var::xview] + 224)
        self[builtin_var::hspeed] = 0 - self[builtin_var::hspeed];
    if (self[builtin_var::y] < global[var::yview]) self[builtin_var::vspeed] = 0 - self[builtin_var::vspeed];
    if (items::below_view(self)) call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_powerup, Collision, 172) {
    call(builtin_fn::instance_create, other[builtin_var::x], other[builtin_var::y], obj_player_shothit);
    WITH(-2 /* other */) {
        call(builtin_fn::instance_destroy);
    }
}

GAME_EVENT(obj_powerup, Collision, 104) {
    if (global[var::poweruplevel] < 4) {
        global[var::poweruplevel] += 1;
        script(pvl_Script_scr_playsnd, snd_poweruppickup, 1);
    } else {
        items::bullets_to_medals(self);
        global[var::myscore] += 1000;
        items::popup(self, "BONUS#+1000");
    }
    script(pvl_Script_scr_clearbullets);
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_circle);
    call(builtin_fn::instance_destroy);
}
