// The wreck of the otaku.

#include "game/combat/wreck.h"

namespace {
// Gain is double that of the small fighters' wreck and shrink is half of it, with the same smoke
// object.
constexpr wreck::Design kOtakufriedDesign{
    .gain = 0.01, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = false};
}

GAME_EVENT(obj_otakufried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_otakufried, Step, 0) {
    wreck::step(self, kOtakufriedDesign);
}

GAME_EVENT(obj_otakufried, Other, 25) {
    wreck::end(self);
}
