// A hidden medal generator: while the ship's aura touches it, a medal of the current level every
// 10 steps, each with a blink.

#include "game/pickups/medal_levels.h"

static_assert(obj_aurashot == 132);

GAME_EVENT(obj_medalgen, Create, 0) {
    self[var::timer] = 0;
}

GAME_EVENT(obj_medalgen, Step, 0) {
    if (self[var::timer] > 0) self[var::timer] -= 1;
}

GAME_EVENT(obj_medalgen, Collision, 132) {
    if (self[var::timer] != 0) return;
    instance_create(x(self), y(self), obj_medalgenblink);
    medal_levels::create_current(x(self), y(self));
    self[var::timer] = 10;
}
