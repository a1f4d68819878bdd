// The boss rush: the six stage bosses one after another.

#include "game/stages/boss_rush.h"

GAME_EVENT(obj_ctrl_bossrush, Create, 0) {
    boss_rush::begin(self);
}

GAME_EVENT(obj_ctrl_bossrush, Step, 0) {
    boss_rush::step(self, nullptr);
}
