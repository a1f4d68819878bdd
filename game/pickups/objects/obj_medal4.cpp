// The level-4 medal.

#include "game/pickups/medal.h"

// Leaves its events to the shared medal code; pickup adds 40 to the bonus before scoring.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal4, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal4, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal4, Collision, 104) {
    medal::pickup(self, 4);
}
