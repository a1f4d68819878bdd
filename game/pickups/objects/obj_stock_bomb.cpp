// The bomb item: falls, homes on a ship within 48 pixels, and carries a ring that erases bullets.

#include "game/pickups/items.h"

static_assert(obj_player == 104);

GAME_EVENT(obj_stock_bomb, Create, 0) {
    self[var::tur] =
        call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_bombcircle);
    self[builtin_var::vspeed] = 0;
}

GAME_EVENT(obj_stock_bomb, Step, 0) {
    self[builtin_var::vspeed] += 0.005;
    if (game::truth(call(builtin_fn::instance_exists, obj_player)) &&
        call(builtin_fn::distance_to_object, obj_player) < 48) {
        self[var::p] =
            call(builtin_fn::instance_nearest, self[builtin_var::x], self[builtin_var::y], obj_player);
        self[builtin_var::direction] =
            call(builtin_fn::point_direction, self[builtin_var::x], self[builtin_var::y],
                 on(self[var::p])[builtin_var::x], on(self[var::p])[builtin_var::y]);
        self[builtin_var::speed] += 0.5;
    }
    if (game::truth(call(builtin_fn::instance_exists, self[var::tur]))) {
        on(self[var::tur])[builtin_var::x] = self[builtin_var::x];
        on(self[var::tur])[builtin_var::y] = self[builtin_var::y];
    }
    if (items::below_view(self)) call(builtin_fn::instance_destroy);
    if (self[builtin_var::y] < global[var::yview]) self[builtin_var::vspeed] = 0 - self[builtin_var::vspeed];
}

GAME_EVENT(obj_stock_bomb, Destroy, 0) {
    WITH(self[var::tur]) {
        call(builtin_fn::instance_destroy);
    }
}

GAME_EVENT(obj_stock_bomb, Collision, 104) {
    if (global[var::bombs] == global[var::max_bombs]) {
        global[var::myscore] += 50000;
        items::bullets_to_medals(self);
        items::popup(self, "BONUS#+50000");
    }
    if (global[var::bombs] < global[var::max_bombs]) global[var::bombs] += 1;
    script(pvl_Script_scr_clearbullets);
    script(pvl_Script_scr_playsnd, call(builtin_fn::choose, snd_bombpickup, snd_bombpickup2), 1);
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_circle);
    call(builtin_fn::instance_destroy);
}
