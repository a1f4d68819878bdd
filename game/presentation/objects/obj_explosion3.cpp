// A smallest explosion: one run of its animation, at a random alpha, speed, size and mirroring.

#include "game/presentation/explosions.h"

GAME_EVENT(obj_explosion3, Create, 0) {
    explosions::start_random(self, 0.25, 0.5);
}

GAME_EVENT(obj_explosion3, Other, 7) {
    instance_destroy();
}
