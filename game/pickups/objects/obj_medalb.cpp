// A stand-alone medal worth a flat 1000 points that counts one coin toward the next medal level.

#include "game/pickups/medal.h"

static_assert(obj_player == 104);

GAME_EVENT(obj_medalb, Create, 0) {
    self[builtin_var::image_speed] = 0.25;
    self[builtin_var::speed] = global[var::spd_y];
    self[var::bounce] = 0;
    self[builtin_var::image_angle] = call(builtin_fn::round, call(builtin_fn::random, 150));
    self[var::rotate] = self[builtin_var::image_angle];
    self[var::rotate_d] = call(builtin_fn::choose, 1, -1);
    if (self[var::rotate_d] == 1) self[builtin_var::image_angle] = 360 - self[builtin_var::image_angle];
    if (global[var::transmedals] == 1) self[builtin_var::image_alpha] = 0.75;
}

GAME_EVENT(obj_medalb, Step, 0) {
    medal::bounce_and_spin(self);
    if (medal::seek_ship(self) == medal::Ship::Far) {
        self[builtin_var::direction] = 270;
        self[builtin_var::speed] = 0.25;
    }
    if (self[builtin_var::y] > global[var::yview] + 360) call(builtin_fn::instance_destroy);
}

GAME_EVENT(obj_medalb, Collision, 104) {
    script(pvl_Script_fxtra_scr, 0, self[builtin_var::x], self[builtin_var::y], 0,
           self[builtin_var::sprite_index], 0);
    script(pvl_Script_scr_addscore, 1000, 180, 0);
    global[var::medalcounter] += 1;
    script(pvl_Script_scr_playsnd, snd_medal, 1);
    call(builtin_fn::instance_destroy);
}
