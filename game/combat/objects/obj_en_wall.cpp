// A wall: an enemy that shots cannot hurt and that enemy bullets die on.

#include "game/common/game_code.h"

GAME_EVENT(obj_en_wall, Create, 0) {
    event_inherited();
    self[var::can_damage] = 0;
}
