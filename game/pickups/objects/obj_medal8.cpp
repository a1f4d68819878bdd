// The level-8 medal.

#include "game/pickups/medal.h"

// Uses the shared medal code throughout; a pickup scores 8000 below rank 1, otherwise 20000, plus
// bonus.
static_assert(obj_player == 104);

GAME_EVENT(obj_medal8, Create, 0) {
    medal::create(self);
}

GAME_EVENT(obj_medal8, Step, 0) {
    medal::step(self);
}

GAME_EVENT(obj_medal8, Collision, 104) {
    medal::pickup(self, 8);
}
