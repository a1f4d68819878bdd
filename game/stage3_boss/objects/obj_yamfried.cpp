// The wreck of the stage-3 boss's third form: falls ever faster, unturned, shrinking and
// fading; it blinks out at a quarter of its size.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{.gain = 0.01,
                                .shrink = 0.005,
                                .smoke = obj_emitsmokesmall,
                                .upright = false,
                                .turns = false,
                                .sinks = false};
}

GAME_EVENT(obj_yamfried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_yamfried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_yamfried, Other, 25) {
    wreck::end(self);
}
