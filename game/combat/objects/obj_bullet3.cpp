// Enemy bullet kind 3: drawn along its flight.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet3, Create, 0) {
    event_inherited();
    image_angle(self) = direction(self);
}
