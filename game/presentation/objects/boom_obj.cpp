// One explosion of a generator: plays its animation once while it drifts.

#include "game/presentation/explosions.h"

GAME_EVENT(boom_obj, Create, 0) {
    self[var::spx] = 0;
}

GAME_EVENT(boom_obj, Alarm, 0) {
    explosions::set_going(self);
}

GAME_EVENT(boom_obj, Other, 7) {
    instance_destroy();
}
