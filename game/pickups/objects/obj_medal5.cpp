// The level-5 medal.

#include "game/pickups/medal.h"

// Relies on the shared medal code; its base doubles from 5000 to 10000 at rank 1.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal5, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal5, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal5, Collision, 104) {
    medal::pickup(self, 5);
}
