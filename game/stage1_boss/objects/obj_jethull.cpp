// A falling body picture with faster smoke and two coins at a time.

#include "game/stage1_boss/hull.h"

GAME_EVENT(obj_jethull, Create, 0) {
    self[var::timer] = 0;
    direction(self) = 270;
    image_angle(self) = direction(self);
}

GAME_EVENT(obj_jethull, Step, 0) {
    hull::fall(self, 15, {80, 100});
}

GAME_EVENT(obj_jethull, Draw, 0) {
    hull::draw(self);
}
