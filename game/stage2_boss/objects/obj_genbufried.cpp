// The second form's wreck: falls away straight down, smoking, and blinks out at a quarter of its
// size. It pays nothing, whatever its drop.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kGenbufriedDesign{
    .gain = 0.05, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = false};
}

GAME_EVENT(obj_genbufried, Create, 0) {
    wreck::create(self);
    image_angle(self) = 90;
    self[var::bounce] = 0;
    self[var::drop] = 0;
}

GAME_EVENT(obj_genbufried, Step, 0) {
    wreck::step(self, kGenbufriedDesign);
}

GAME_EVENT(obj_genbufried, Other, 25) {
    wreck::end(self);
}
