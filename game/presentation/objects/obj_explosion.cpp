// A explosion of a destroyed enemy: one run of its animation, at a random alpha, speed, size and mirroring.

#include "game/presentation/explosions.h"

GAME_EVENT(obj_explosion, Create, 0) {
    explosions::start_random(self, 0.75, 1.125);
}

GAME_EVENT(obj_explosion, Other, 7) {
    instance_destroy();
}
