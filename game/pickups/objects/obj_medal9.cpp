// The level-9 medal.

#include "game/pickups/medal.h"

// Delegates to the shared medal code; pickup raises the bonus by 90, then adds 9000 or 25000.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal9, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal9, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal9, Collision, 104) {
    medal::pickup(self, 9);
}
