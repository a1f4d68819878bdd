// The base of the falling wrecks; the stage controllers wait while one exists.

#include "game/common/game_code.h"

// Outside the room: nothing.
GAME_EVENT(obj_en_dead, Other, 0) {}
