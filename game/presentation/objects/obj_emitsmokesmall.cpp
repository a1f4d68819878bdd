// A small smoke puff: one run of its animation at a random alpha and a fixed size.

#include "game/presentation/explosions.h"

GAME_EVENT(obj_emitsmokesmall, Create, 0) {
    explosions::start_fixed(self);
}

GAME_EVENT(obj_emitsmokesmall, Other, 7) {
    instance_destroy();
}
