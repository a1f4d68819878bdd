// The level-1 medal.

#include "game/pickups/medal.h"

// Shared medal code handles every event; collecting pays 1000, or 2000 from rank 1, plus bonus.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal, Collision, 104) {
    medal::pickup(self, 1);
}
