// The carrier of a bomb item.

#include "game/combat/carrier.h"

GAME_EVENT(obj_enbomb, Create, 0) {
    carrier::create(self);
}

GAME_EVENT(obj_enbomb, Step, 0) {
    carrier::step(self);
}

// Death.
GAME_EVENT(obj_enbomb, Other, 25) {
    carrier::die(self, obj_stock_bomb);
}
