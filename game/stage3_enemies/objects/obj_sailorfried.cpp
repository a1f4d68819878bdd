// The wreck of a sailor (one also from each hover tank, two from each flying tank): drifts on as thrown while
// it sinks ever faster, unturned, shrinking and fading; it blinks out at a quarter of its size.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{.gain = 0.01,
                                .shrink = 0.005,
                                .smoke = obj_emitsmokesmall,
                                .upright = false,
                                .turns = false,
                                .sinks = true};
}

GAME_EVENT(obj_sailorfried, Create, 0) {
    wreck::create(self);
    self[var::bounce] = 0;
}

GAME_EVENT(obj_sailorfried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_sailorfried, Other, 25) {
    wreck::end(self);
}
