// The bikers' wreck: drifts on along the biker's heading drawn as the biker was, smoking, and
// blinks out at a quarter of its size.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kBosozokufriedDesign{
    .gain = 0.01, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = false, .angled = false};
}

GAME_EVENT(obj_bosozokufried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_bosozokufried, Step, 0) {
    wreck::step(self, kBosozokufriedDesign);
}

GAME_EVENT(obj_bosozokufried, Other, 25) {
    wreck::end(self);
}
