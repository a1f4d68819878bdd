// Enemy bullet kind 4: drawn along its flight.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet4, Create, 0) {
    event_inherited();
    image_angle(self) = direction(self);
}
