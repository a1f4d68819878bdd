// The level-10 medal.

#include "game/pickups/medal.h"

// Passes its events to the shared medal code; level 10 raises the medal bonus by 100.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal10, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal10, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal10, Collision, 104) {
    medal::pickup(self, 10);
}
