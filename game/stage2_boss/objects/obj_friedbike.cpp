// The first form's wreck: falls away straight down, smoking, and blinks out at a quarter of its
// size; after a kill it sheds a coin every step of its life.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{.gain = 0.05, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = false};
}

GAME_EVENT(obj_friedbike, Create, 0) {
    wreck::create(self);
    image_angle(self) = 90;
    self[var::bounce] = 0;
    self[var::drop] = 0;
}

GAME_EVENT(obj_friedbike, Step, 0) {
    wreck::step(self, kDesign);
    if (self[var::drop] == 1) wreck::shed_coin(self);
}

GAME_EVENT(obj_friedbike, Other, 25) {
    wreck::end(self);
}
