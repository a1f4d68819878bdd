// The coin: falls, swings to the ship when it is near, and raises the medal level when collected.

#include "game/pickups/medal.h"

static_assert(obj_player == 104);

GAME_EVENT(obj_coin, Create, 0) {
    self[builtin_var::image_speed] = 0.25;
    self[var::bounce] = 0;
    self[builtin_var::image_angle] = call(builtin_fn::irandom, 150);
    self[var::rotate] = self[builtin_var::image_angle];
    self[var::rotate_d] = call(builtin_fn::choose, 1, -1);
    if (self[var::rotate_d] == 1) self[builtin_var::image_angle] = 360 - self[builtin_var::image_angle];
    self[var::reverse] = 0;
    self[var::flip] = 1;
    if (global[var::transmedals] == 1) self[builtin_var::image_alpha] = 0.25;
}

GAME_EVENT(obj_coin, Step, 0) {
    if (self[builtin_var::speed] != 0) self[builtin_var::vspeed] = 2;
    medal::bounce_and_spin(self);
    if (medal::seek_ship(self) == medal::Ship::Far) {
        self[builtin_var::direction] = 270;
        self[builtin_var::speed] += 0.0025;
    }
    // The turning-coin look: the picture's height swings between -1 and 1.
    self[builtin_var::image_yscale] = self[var::flip];
    if (self[var::reverse] == 0) {
        self[var::flip] -= 0.05;
        if (self[var::flip] < -1) self[var::reverse] = 1;
    }
    if (self[var::reverse] == 1) {
        self[var::flip] += 0.05;
        if (self[var::flip] > 1) self[var::reverse] = 0;
    }
    if (self[builtin_var::y] > global[var::yview] + 480) call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_coin, Collision, 104) {
    script(pvl_Script_fxtra_scr, 0, self[builtin_var::x], self[builtin_var::y], 0,
           self[builtin_var::sprite_index], 0);
    global[var::coins] += 1;
    global[var::coinrun] += 1;
    global[var::medaltimer] = 200;
    global[var::medalbonus] += 10;
    script(pvl_Script_scr_addscore, global[var::medalbonus] + 500, 180, 0);
    global[var::medalcounter] += 1;
    if (global[var::medalcounter] >= global[var::medalmax]) {
        global[var::medallevel] += 1;
        // Medal level 6 clears the bullets for a while, below the expert threat level.
        if (global[var::medallevel] == 6 && global[var::threatlevel] != 3) {
            WITH(obj_ctrl_game) {
                self[var::cleared] = 1;
            }
        }
        global[var::medalmax] = medal_levels::need(global[var::medallevel]);
        global[var::medalcounter] = 0;
    }
    script(pvl_Script_scr_playsnd, snd_medal, 1);
    call(builtin_fn::instance_destroy);
}

// Turned into the medal of the current level by a piercing shot or a bomb.
GAME_EVENT(obj_coin, Other, 25) {
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_explosion);
    const int32_t medal = medal_levels::object_of(global[var::medallevel]);
    if (medal >= 0) {
        const ScriptValue made =
            script(pvl_Script_scr_basicshot_new, self[builtin_var::x], self[builtin_var::y], medal, 0.5, 90);
        on(made)[builtin_var::image_angle] = 0;
    }
    call(builtin_fn::instance_destroy);
}
