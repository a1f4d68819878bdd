// The ship's death explosion: it leaves a bomb and two power items behind.

#include "game/common/game_code.h"

GAME_EVENT(obj_player_dead, Create, 0) {
    const ScriptValue x = self[builtin_var::x];
    const ScriptValue y = self[builtin_var::y];
    call(builtin_fn::instance_create, x, y, obj_explosion);
    script(pvl_Script_boom_gen_scr, 2, x, y, 2);
    call(builtin_fn::instance_create, x, y, obj_stock_bomb);
    call(builtin_fn::instance_create, x - 5, y, obj_powerup);
    call(builtin_fn::instance_create, x + 5, y, obj_powerup);
    call(builtin_fn::instance_destroy);
}
