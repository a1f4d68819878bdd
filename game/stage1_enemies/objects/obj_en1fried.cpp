// The wreck of the small fighters and the carriers.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kEn1friedDesign{
    .gain = 0.005, .shrink = 0.01, .smoke = obj_emitsmokesmall, .upright = false};
}

GAME_EVENT(obj_en1fried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_en1fried, Step, 0) {
    wreck::step(self, kEn1friedDesign);
}

GAME_EVENT(obj_en1fried, Other, 25) {
    wreck::end(self);
}
