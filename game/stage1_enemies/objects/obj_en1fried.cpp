// The wreck of the small fighters and the carriers.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{0.005, 0.01, obj_emitsmokesmall, false};
}

GAME_EVENT(obj_en1fried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_en1fried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_en1fried, Other, 25) {
    wreck::end(self);
}
