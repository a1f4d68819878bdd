// The medal worth readout anchored to an instance (nothing in play creates it).

#include "game/common/game_code.h"

GAME_EVENT(obj_ctrl_deathbar, Draw, 0) {
    // Checked first because the boss's y is read below; the readout removes itself once its boss
    // is gone.
    if (!instance_exists(self[var::boss])) {
        instance_destroy();
        return;
    }
    const bool ship_high = instance_exists(obj_player) && y(on(obj_player)) < global[var::yview] + 160;
    // Half transparent while the ship flies in the upper half of the view, less than 160 pixels
    // from its top.
    draw_set_alpha(ship_high ? 0.5 : 1);
    script(pvl_Script_scr_view_vars);
    const ScriptValue centre = global[var::xview] + 120, b = y(on(ScriptValue(self[var::boss])));
    script(pvl_Script_scr_draw_vars, global[var::fnt_litscore], 1, 255);
    // Each counted medal is worth 20000, so 3 show 60000.
    draw_text(centre, b + 16, global[var::timermedals] * 20000);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 1, 65535);
    draw_text(centre, b + 32, "Total Medal Worth");
    draw_text(centre, b - 32, "Medals");
}
