// The base of the ground enemies: they do not hurt the ship by touch, and one marked to drop a
// coin drops it when a player shot first touches it.

#include "game/common/game_code.h"

static_assert(obj_player_shot == 105);

GAME_EVENT(obj_en_ground, Create, 0) {
    event_inherited();
    self[var::can_collide] = 0;
    self[var::shadow_ok] = 0;
    self[var::dropcoin] = 0;
}

// Once: the flag is cleared with the drop, so a stream of shots drops one coin.
GAME_EVENT(obj_en_ground, Collision, 105) {
    if (self[var::dropcoin] != 1) return;
    self[var::dropcoin] = 0;
    const ScriptValue coin =
        instance_create(x(self) + random_range(-32, 32), y(self) + random_range(-32, 32), obj_coin);
    hspeed(on(coin)) = random_range(-0.5, 0.5);
}
