// The wreck of the otaku.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{0.01, 0.005, obj_emitsmokesmall, false};
}

GAME_EVENT(obj_otakufried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_otakufried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_otakufried, Other, 25) {
    wreck::end(self);
}
