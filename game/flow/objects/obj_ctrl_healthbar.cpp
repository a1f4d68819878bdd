// The boss health bar across the top of the view: fades in, turns faint while the ship is near
// the top edge, and goes with its boss.

#include "game/common/game_code.h"

namespace {
bool boss_alive(Inst self) {
    return instance_exists(self[var::boss]);
}
}  // namespace

GAME_EVENT(obj_ctrl_healthbar, Create, 0) {
    self[var::alpha] = 0;
}

GAME_EVENT(obj_ctrl_healthbar, Step, 0) {
    if (self[var::alpha] < 1) self[var::alpha] += 0.05;
    if (!boss_alive(self)) instance_destroy();
}

GAME_EVENT(obj_ctrl_healthbar, Draw, 0) {
    if (!boss_alive(self)) return;
    script(pvl_Script_scr_view_vars);
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    script(pvl_Script_scr_draw_vars, global[var::fnt_big], 2, call(builtin_fn::make_colour_rgb, 255, 255, 0));
    ScriptValue alpha = self[var::alpha];
    if (instance_exists(obj_player) && y(on(obj_player)) < yv + 40) alpha = alpha * 0.25;
    draw_set_alpha(alpha);
    const Target boss = on(ScriptValue(self[var::boss]));
    self[var::percent] = ScriptValue(boss[var::enemyHP]) / ScriptValue(boss[var::enemyHP_max]) * 100;
    call(builtin_fn::draw_healthbar, xv + 21, yv + 23, xv + 218, yv + 30, self[var::percent], -1, 255, 65280,
         0, 0, 0);
    draw_sprite_ext(spr_bossmeter, 0, xv, yv + 20, 1, 1, 0, 16777215, alpha);
}
