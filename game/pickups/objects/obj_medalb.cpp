// A stand-alone medal worth a flat 1000 points that counts one coin toward the next medal level.

#include "game/pickups/medal.h"

// Borrows the medals' spin and the ship-seeking helper but keeps its own start, fall and payment,
// leaving the medal bonus and timer untouched.
static_assert(obj_player == 104);

GAME_EVENT(obj_medalb, Create, 0) {
    image_speed(self) = 0.25;
    speed(self) = global[var::spd_y];
    self[var::bounce] = 0;
    image_angle(self) = call(builtin_fn::round, random(150));
    // An angle of 40 gives 8 spinning steps (40 / 5), after which the picture snaps upright.
    self[var::rotate] = image_angle(self);
    self[var::rotate_d] = choose(1, -1);
    if (self[var::rotate_d] == 1) image_angle(self) = 360 - image_angle(self);
    if (global[var::transmedals] == 1) image_alpha(self) = 0.75;
}

GAME_EVENT(obj_medalb, Step, 0) {
    medal::bounce_and_spin(self);
    // Resetting both values drops any homing speed once the ship is out of reach.
    if (medal::seek_ship(self) == medal::Ship::Far) {
        direction(self) = 270;
        speed(self) = 0.25;
    }
    if (y(self) > global[var::yview] + 360) instance_destroy();
}

GAME_EVENT(obj_medalb, Collision, 104) {
    script(pvl_Script_fxtra_scr, 0, x(self), y(self), 0, sprite_index(self), 0);
    script(pvl_Script_scr_addscore, 1000, 180, 0);
    // The level itself is raised in the coin's collision, which compares this counter with
    // medalmax.
    global[var::medalcounter] += 1;
    script(pvl_Script_scr_playsnd, snd_medal, 1);
    instance_destroy();
}
