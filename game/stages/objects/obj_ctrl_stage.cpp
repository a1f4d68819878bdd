// The parent of every stage controller: others reach the running stage's controller through it.

#include "game/common/game_code.h"

GAME_EVENT(obj_ctrl_stage, Other, 25) {}
