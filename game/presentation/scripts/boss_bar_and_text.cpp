// The boss health bar launcher and the text drawing state that every text drawer sets first.

#include "game/common/game_code.h"

// Gives the calling boss the health bar, unless a bar exists already (then 0).
GAME_SCRIPT(scr_bosshealthbar) {
    if (instance_exists(obj_ctrl_healthbar)) return 0;
    const ScriptValue bar = instance_create(global[var::xview], global[var::yview], obj_ctrl_healthbar);
    self[var::bar] = bar;
    on(bar)[var::boss] = self[builtin_var::id];
    return bar;
}

// scr_draw_vars(font, halign, colour).
GAME_SCRIPT(scr_draw_vars) {
    draw_set_font(argument[0]);
    draw_set_halign(argument[1]);
    draw_set_colour(argument[2]);
    return 0;
}
