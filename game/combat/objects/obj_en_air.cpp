// The base of the air enemies.

#include "game/common/game_code.h"

GAME_EVENT(obj_en_air, Create, 0) {
    event_inherited();
    self[var::dropcoin] = 0;
}

// Bosses raise it on the easiest difficulty: it fires nothing.
GAME_EVENT(obj_en_air, Other, 10) {}
