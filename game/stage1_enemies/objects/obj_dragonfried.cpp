// The wreck of the dragon.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{0.02, 0.01, obj_emitsmoke, false};
}

GAME_EVENT(obj_dragonfried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_dragonfried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_dragonfried, Other, 25) {
    wreck::end(self);
}
