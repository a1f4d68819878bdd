// The level-2 medal.

#include "game/pickups/medal.h"

// Runs on the shared medal code; the 2 given to pickup selects kWorth[1], worth 2000 or 4000.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal2, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal2, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal2, Collision, 104) {
    medal::pickup(self, 2);
}
