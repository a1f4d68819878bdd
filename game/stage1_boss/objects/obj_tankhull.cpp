// The hull the first form carries (the form places it every frame).

#include "game/stage1_boss/hull.h"

GAME_EVENT(obj_tankhull, Draw, 0) {
    hull::draw(self);
}
