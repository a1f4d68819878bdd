// The extra-life item: stays where it was made and is gone once the view has left it behind.

#include "game/pickups/items.h"

static_assert(obj_player == 104);

GAME_EVENT(obj_stock_life, Create, 0) {
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_stock_life, Alarm, 0) {
    if (items::below_view(self)) instance_destroy();
    alarm(self)[0] = 10;
}

GAME_EVENT(obj_stock_life, Collision, 104) {
    self[builtin_var::lives] += 1;
    items::popup(self, "EXTEND");
    script(pvl_Script_scr_clearbullets);
    script(pvl_Script_scr_playsnd, snd_extendpickup, 1);
    instance_create(x(self), y(self), obj_circle);
    instance_destroy();
}
