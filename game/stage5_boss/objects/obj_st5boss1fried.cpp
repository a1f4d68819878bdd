// The stage-5 boss: the first form's wreck, drawn upside down in the frame it is made.

#include "game/stage5_boss/stage5_wreck.h"

GAME_EVENT(obj_st5boss1fried, Create, 0) {
    wreck::create(self);
    image_angle(self) = 180;
}

GAME_EVENT(obj_st5boss1fried, Step, 0) {
    wreck::step(self, stage5_boss::kWreck);
}

GAME_EVENT(obj_st5boss1fried, Other, 25) {
    wreck::end(self);
}
