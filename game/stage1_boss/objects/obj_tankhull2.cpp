// The hull falling away from the shot-down first form.

#include "game/stage1_boss/hull.h"

GAME_EVENT(obj_tankhull2, Create, 0) {
    self[var::timer] = 0;
}

GAME_EVENT(obj_tankhull2, Step, 0) {
    hull::fall(self, 30, {90});
}

GAME_EVENT(obj_tankhull2, Draw, 0) {
    hull::draw(self);
}
