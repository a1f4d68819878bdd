// A small exhaust flame of an air enemy, flickering to a new angle every step.

#include "game/common/game_code.h"

GAME_EVENT(obj_en5_thr, Create, 0) {
    image_speed(self) = 0.5;
}

GAME_EVENT(obj_en5_thr, Step, 0) {
    image_angle(self) = random(360);
}

GAME_EVENT(obj_en5_thr, Other, 7) {
    instance_destroy();
}
