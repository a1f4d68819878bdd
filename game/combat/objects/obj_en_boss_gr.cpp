// The base of the ground bosses: the health bar comes up once the boss reaches the view.

#include "game/common/game_code.h"

GAME_EVENT(obj_en_boss_gr, Create, 0) {
    self[var::healthbarmade] = 0;
    call(builtin_fn::event_inherited);
}

GAME_EVENT(obj_en_boss_gr, Step, 2) {
    if (self[builtin_var::y] > global[var::yview] - self[builtin_var::sprite_height] / 2 &&
        !game::truth(self[var::healthbarmade])) {
        script(pvl_Script_scr_bosshealthbar);
        self[var::healthbarmade] = 1;
    }
    call(builtin_fn::event_inherited);
}
