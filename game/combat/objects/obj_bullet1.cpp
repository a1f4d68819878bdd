// Enemy bullet kind 1.

#include "game/common/game_code.h"

GAME_EVENT(obj_bullet1, Create, 0) {
    event_inherited();
}
