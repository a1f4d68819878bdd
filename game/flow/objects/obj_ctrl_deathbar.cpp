// The medal worth readout anchored to an instance (nothing in play creates it).

#include "game/common/game_code.h"

GAME_EVENT(obj_ctrl_deathbar, Draw, 0) {
    if (!game::truth(call(builtin_fn::instance_exists, self[var::boss]))) {
        call(builtin_fn::instance_destroy);
        return;
    }
    const bool ship_high = game::truth(call(builtin_fn::instance_exists, obj_player)) &&
                           on(obj_player)[builtin_var::y] < global[var::yview] + 160;
    call(builtin_fn::draw_set_alpha, ship_high ? 0.5 : 1);
    script(pvl_Script_scr_view_vars);
    const ScriptValue x = global[var::xview] + 120, b = on(ScriptValue(self[var::boss]))[builtin_var::y];
    script(pvl_Script_scr_draw_vars, global[var::fnt_litscore], 1, 255);
    call(builtin_fn::draw_text, x, b + 16, global[var::timermedals] * 20000);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 1, 65535);
    call(builtin_fn::draw_text, x, b + 32, "Total Medal Worth");
    call(builtin_fn::draw_text, x, b - 32, "Medals");
}
