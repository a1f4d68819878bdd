// The level-6 medal.

#include "game/pickups/medal.h"

// Hands its events to the shared medal code, paying 6000, or 12500 from rank 1, plus bonus.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal6, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal6, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal6, Collision, 104) {
    medal::pickup(self, 6);
}
