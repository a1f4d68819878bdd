// The aura the ship keeps around itself while SHOT is held; it hurts what it touches and wakes
// the medal generators. The ship moves and ends it.

#include "game/common/game_code.h"

GAME_EVENT(obj_aurashot, Create, 0) {
    image_speed(self) = 0.5;
}

GAME_EVENT(obj_aurashot, Destroy, 0) {
    instance_create(x(self), y(self), obj_player_shothit);
}
