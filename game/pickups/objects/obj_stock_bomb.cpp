// The bomb item: falls, homes on a ship within 48 pixels, and carries a ring that erases bullets.

#include "game/pickups/items.h"

// Create makes the ring and keeps its id in tur, Step drags it along, and Destroy removes it with
// the item. Touching the ship adds a bomb, or pays points and turns bullets into medals when the
// stock is full.
static_assert(obj_player == 104);

GAME_EVENT(obj_stock_bomb, Create, 0) {
    self[var::tur] = instance_create(x(self), y(self), obj_bombcircle);
    vspeed(self) = 0;
}

GAME_EVENT(obj_stock_bomb, Step, 0) {
    vspeed(self) += 0.005;
    if (instance_exists(obj_player) && distance_to_object(obj_player) < 48) {
        self[var::p] = instance_nearest(x(self), y(self), obj_player);
        direction(self) = point_direction(x(self), y(self), x(on(self[var::p])), y(on(self[var::p])));
        speed(self) += 0.5;
    }
    // The ring is a separate instance and may be gone first, so its id is checked before writing
    // to it.
    if (instance_exists(self[var::tur])) {
        x(on(self[var::tur])) = x(self);
        y(on(self[var::tur])) = y(self);
    }
    if (items::below_view(self)) instance_destroy();
    if (y(self) < global[var::yview]) vspeed(self) = 0 - vspeed(self);
}

GAME_EVENT(obj_stock_bomb, Destroy, 0) {
    WITH(self[var::tur]) {
        instance_destroy();
    }
}

GAME_EVENT(obj_stock_bomb, Collision, 104) {
    // The full-stock test must come before the increment: with 2 of 3 bombs, the reverse order
    // would fill the stock and pay the bonus too.
    if (global[var::bombs] == global[var::max_bombs]) {
        global[var::myscore] += 50000;
        items::bullets_to_medals();
        items::popup(self, "BONUS#+50000");
    }
    if (global[var::bombs] < global[var::max_bombs]) global[var::bombs] += 1;
    script(pvl_Script_scr_clearbullets);
    script(pvl_Script_scr_playsnd, choose(snd_bombpickup, snd_bombpickup2), 1);
    instance_create(x(self), y(self), obj_circle);
    instance_destroy();
}
