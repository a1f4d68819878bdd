// The coin: falls, swings to the ship when it is near, and raises the medal level when collected.

#include "game/pickups/medal.h"

static_assert(obj_player == 104);

GAME_EVENT(obj_coin, Create, 0) {
    image_speed(self) = 0.25;
    self[var::bounce] = 0;
    image_angle(self) = irandom(150);
    self[var::rotate] = image_angle(self);
    self[var::rotate_d] = choose(1, -1);
    if (self[var::rotate_d] == 1) image_angle(self) = 360 - image_angle(self);
    self[var::reverse] = 0;
    self[var::flip] = 1;
    if (global[var::transmedals] == 1) image_alpha(self) = 0.25;
}

GAME_EVENT(obj_coin, Step, 0) {
    if (speed(self) != 0) vspeed(self) = 2;
    medal::bounce_and_spin(self);
    if (medal::seek_ship(self) == medal::Ship::Far) {
        direction(self) = 270;
        speed(self) += 0.0025;
    }
    // The turning-coin look: the picture's height swings between -1 and 1.
    image_yscale(self) = self[var::flip];
    if (self[var::reverse] == 0) {
        self[var::flip] -= 0.05;
        if (self[var::flip] < -1) self[var::reverse] = 1;
    }
    if (self[var::reverse] == 1) {
        self[var::flip] += 0.05;
        if (self[var::flip] > 1) self[var::reverse] = 0;
    }
    if (y(self) > global[var::yview] + 480) instance_destroy();
}

GAME_EVENT(obj_coin, Collision, 104) {
    script(pvl_Script_fxtra_scr, 0, x(self), y(self), 0, sprite_index(self), 0);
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
    instance_destroy();
}

// Turned into the medal of the current level by a piercing shot or a bomb.
GAME_EVENT(obj_coin, Other, 25) {
    instance_create(x(self), y(self), obj_explosion);
    const int32_t medal = medal_levels::object_of(global[var::medallevel]);
    if (medal >= 0) {
        const ScriptValue made = script(pvl_Script_scr_basicshot_new, x(self), y(self), medal, 0.5, 90);
        image_angle(on(made)) = 0;
    }
    instance_destroy();
}
