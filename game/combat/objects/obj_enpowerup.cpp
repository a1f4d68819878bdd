// The carrier of a power item.

#include "game/combat/carrier.h"

GAME_EVENT(obj_enpowerup, Create, 0) {
    carrier::create(self);
}

GAME_EVENT(obj_enpowerup, Step, 0) {
    carrier::step(self);
}

// Death.
GAME_EVENT(obj_enpowerup, Other, 25) {
    carrier::die(self, obj_powerup);
}
