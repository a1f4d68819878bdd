// The crate: stands on the ground until it is shot open for four coins.

#include "game/common/game_code.h"

GAME_EVENT(obj_box1, Create, 0) {
    self[var::enemyHP] = 25;
    direction(self) = 270;
    event_inherited();
}

// Broken: four coins in a cross (below, above, left, right), an explosion; no score.
GAME_EVENT(obj_box1, Other, 25) {
    instance_create(x(self), y(self) + 8, obj_coin);
    instance_create(x(self), y(self) - 8, obj_coin);
    instance_create(x(self) - 8, y(self), obj_coin);
    instance_create(x(self) + 8, y(self), obj_coin);
    instance_create(x(self), y(self), obj_explosion);
    instance_destroy();
}
