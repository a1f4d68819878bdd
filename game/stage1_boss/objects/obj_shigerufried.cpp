// The wreck of the stage-1 boss's last form, drawn upright.

#include "game/combat/wreck.h"

namespace {
constexpr wreck::Design kDesign{.gain = 0.02, .shrink = 0.005, .smoke = obj_emitsmokesmall, .upright = true};
}

GAME_EVENT(obj_shigerufried, Create, 0) {
    wreck::create(self);
}

GAME_EVENT(obj_shigerufried, Step, 0) {
    wreck::step(self, kDesign);
}

GAME_EVENT(obj_shigerufried, Other, 25) {
    wreck::end(self);
}
