// The wreck of the dragon.

#include "game/combat/wreck.h"

namespace {
// The shared wreck functions do all the work; gain and shrink are both double those of the otaku's
// wreck.
constexpr wreck::Design kDragonfriedDesign{
    .gain = 0.02, .shrink = 0.01, .smoke = obj_emitsmoke, .upright = false};
}

GAME_EVENT(obj_dragonfried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_dragonfried, Step, 0) {
    wreck::step(self, kDragonfriedDesign);
}

GAME_EVENT(obj_dragonfried, Other, 25) {
    wreck::end(self);
}
