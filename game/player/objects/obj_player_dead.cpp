// The ship's death explosion: it leaves a bomb and two power items behind.

#include "game/common/game_code.h"

GAME_EVENT(obj_player_dead, Create, 0) {
    const ScriptValue at_x = x(self);
    const ScriptValue at_y = y(self);
    instance_create(at_x, at_y, obj_explosion);
    script(pvl_Script_boom_gen_scr, 2, at_x, at_y, 2);
    instance_create(at_x, at_y, obj_stock_bomb);
    instance_create(at_x - 5, at_y, obj_powerup);
    instance_create(at_x + 5, at_y, obj_powerup);
    instance_destroy();
}
