// Enemy bullet kind 2: a slowly turning ring drawn upright.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet2, Create, 0) {
    event_inherited();
    image_speed(self) = 0.25;
    image_angle(self) = 0;
}
