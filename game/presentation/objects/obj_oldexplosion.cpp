// A small explosion: one run of its animation at a random alpha and a fixed size.

#include "game/presentation/explosions.h"

GAME_EVENT(obj_oldexplosion, Create, 0) {
    explosions::start_fixed(self);
}

GAME_EVENT(obj_oldexplosion, Other, 7) {
    instance_destroy();
}
