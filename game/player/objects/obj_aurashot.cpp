// The aura the ship keeps around itself while SHOT is held; it hurts what it touches and wakes
// the medal generators. The ship moves and ends it.

#include "game/common/game_code.h"

GAME_EVENT(obj_aurashot, Create, 0) {
    self[builtin_var::image_speed] = 0.5;
}

GAME_EVENT(obj_aurashot, Destroy, 0) {
    call(builtin_fn::instance_create, self[builtin_var::x], self[builtin_var::y], obj_player_shothit);
}
