// The EX boss rush: the six stage bosses and then the final boss, at the highest threat.

#include "game/stages/boss_rush.h"

GAME_EVENT(obj_ctrl_bossrushEX, Create, 0) {
    global[var::threatlevel] = 3;
    boss_rush::begin(self);
}

GAME_EVENT(obj_ctrl_bossrushEX, Step, 0) {
    boss_rush::step(self, &boss_rush::kFinalBoss);
}
