// The power item: falls faster and faster, turns back from the view's edges, erases the bullets
// that touch it, and is gone once it has fallen out below the view.

#include "game/pickups/items.h"

static_assert(obj_player == 104 && obj_bullettarget == 172);

GAME_EVENT(obj_powerup, Create, 0) {
    image_speed(self) = 0.5;
    vspeed(self) = 0;
}

GAME_EVENT(obj_powerup, Step, 0) {
    vspeed(self) += 0.005;
    if (x(self) < global[var::xview] + 16 || x(self) > global[var::xview] + 224)
        hspeed(self) = 0 - hspeed(self);
    if (y(self) < global[var::yview]) vspeed(self) = 0 - vspeed(self);
    if (items::below_view(self)) instance_destroy();
}

GAME_EVENT(obj_powerup, Collision, 172) {
    instance_create(x(other), y(other), obj_player_shothit);
    WITH(-2 /* other */) {
        instance_destroy();
    }
}

GAME_EVENT(obj_powerup, Collision, 104) {
    if (global[var::poweruplevel] < 4) {
        global[var::poweruplevel] += 1;
        script(pvl_Script_scr_playsnd, snd_poweruppickup, 1);
    } else {
        items::bullets_to_medals();
        global[var::myscore] += 1000;
        items::popup(self, "BONUS#+1000");
    }
    script(pvl_Script_scr_clearbullets);
    instance_create(x(self), y(self), obj_circle);
    instance_destroy();
}
