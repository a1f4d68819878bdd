// A smaller explosion: one run of its animation, at a random alpha, speed, size and mirroring.

#include "game/presentation/explosions.h"

GAME_EVENT(obj_explosion2, Create, 0) {
    explosions::start_random(self, 0.5, 0.75);
}

GAME_EVENT(obj_explosion2, Other, 7) {
    instance_destroy();
}
