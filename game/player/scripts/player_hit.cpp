// The loss of the ship: what a death costs, the ring of lost medals and the respawn count.

#include "game/pickups/medal_levels.h"

// Run by the hitbox when a bullet or an enemy body touches it.
GAME_SCRIPT(playerhit_scr) {
    // The medals scatter from the hitbox before the counter is cleared.
    WITH(obj_hitbox) {
        script(pvl_Script_fxtra_scr, 3, 2, 0);
    }
    WITH(obj_player) {
        instance_create(x(self), y(self), obj_player_dead);
    }
    self[builtin_var::lives] -= 1;
    global[var::deathcount] += 1;
    global[var::deathcount2] += 1;
    global[var::rank] = -0.5;
    if (global[var::medallevel] > 2) {
        global[var::medallevel] -= 2;
        global[var::medalmax] = medal_levels::need(global[var::medallevel]);
    }
    global[var::medalcounter] = 0;
    global[var::wasmedalrank] = 0;
    if (global[var::poweruplevel] > 1) global[var::poweruplevel] -= 1;
    global[var::chain] = 0;
    global[var::bombs] = global[var::init_bombs];
    WITH(obj_ctrl_game) {
        self[var::respawntimer] = 60;
    }
    WITH(obj_player) {
        instance_destroy();
    }
    WITH(obj_aurashot) {
        instance_destroy();
    }
    WITH(obj_medalmagnet) {
        instance_destroy();
    }
    WITH(obj_hitbox) {
        visible(self) = 0;
        self[var::invincible] = 240;
    }
    return 0;
}
