// The heads-up display of a run: score, lives, bombs, the medal level and its coin gauge, the chain
// timer and the medal bonus. An element over which the ship flies is drawn see-through.

#include "game/common/game_code.h"

namespace {

constexpr double kHudWhite = 16777215, kHudRed = 255, kHudGreen = 65280, kHudBlack = 0;

// A gauge bar filled from the left, red through green by the amount, no back and no border.
void gauge_bar(const ScriptValue& x1, const ScriptValue& y1, const ScriptValue& x2, const ScriptValue& y2,
               const ScriptValue& amount) {
    // Takes no transparency of its own, so callers set the drawing alpha first.
    call(builtin_fn::draw_healthbar, x1, y1, x2, y2, amount, -1, kHudRed, kHudGreen, 0, 0, 0);
}

}  // namespace

// Each element picks its own alpha from the ship's place and puts the drawing alpha back to 1
// where it changed it, so one faint element does not dim the next. The alphas a2 to a5 are kept on
// the calling instance.
GAME_SCRIPT(scr_hud_p1) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    const bool player = instance_exists(obj_player);
    // Without a ship the position is 0, which could pass for the top left corner; every test below
    // therefore asks for player first.
    const ScriptValue px = player ? ScriptValue(x(on(obj_player))) : ScriptValue(0.0);
    const ScriptValue py = player ? ScriptValue(y(on(obj_player))) : ScriptValue(0.0);

    draw_set_alpha(1);
    // Only the height counts here, since a long score can reach far across the view.
    if (player && py < yv + 60) draw_set_alpha(0.5);
    script(pvl_Script_scr_draw_vars, global[var::fnt_newscore], 0, kHudWhite);
    draw_text(xv + 1, yv, string(global[var::myscore]));
    draw_set_alpha(1);

    self[var::a2] = 1;
    if (player && px < xv + 60 && py < yv + 60) self[var::a2] = 0.25;
    // One icon per life, each a sprite width further right: three lives stand at 0, 1 and 2
    // widths.
    for (self[var::i] = 0; self[var::i] < lives(); self[var::i] += 1) {
        self[var::k] = call(builtin_fn::sprite_get_width, spr_lives) * self[var::i];
        // The ship number starts at 1 and the frame at 0.
        draw_sprite_ext(spr_lives, global[var::shipselect] - 1, xv + 1 + self[var::k], yv + 35, 1, 1, 0,
                        kHudWhite, self[var::a2]);
    }

    self[var::a3] = 1;
    if (player && px < xv + 80 && py > yv + 280) self[var::a3] = 0.25;
    // The bomb count itself picks the frame.
    draw_sprite_ext(spr_bombmeter, global[var::bombs], xv, yv + 296, 1, 1, 0, kHudWhite, self[var::a3]);

    self[var::a4] = 1;
    if (player && px > xv + 120 && py > yv + 280) self[var::a4] = 0.25;
    // Share of the way to the maximum: a counter of 30 with a maximum of 120 gives 25.
    self[var::medalpercent] = global[var::medalcounter] / global[var::medalmax] * 100;
    draw_set_alpha(self[var::a4]);
    // Drawn before the meter sprite, which lies over the bar.
    gauge_bar(xv + 116, yv + 308, xv + 219, yv + 316, self[var::medalpercent]);
    draw_sprite_ext(spr_medalmeter, global[var::medallevel], xv + 114, yv + 290, 1, 1, 0, kHudWhite,
                    self[var::a4]);
    draw_set_alpha(1);

    self[var::a5] = 1;
    if (player && px < xv + 240 && py < yv + 160) self[var::a5] = 0.25;
    self[var::chainpercent] = global[var::medaltimer] / global[var::timermax] * 100;
    draw_set_alpha(self[var::a5]);
    gauge_bar(xv + 180, yv + 9, xv + 236, yv + 16, self[var::chainpercent]);
    draw_sprite_ext(spr_chainmeter, 1, xv + 176, yv, 1, 1, 0, kHudWhite, self[var::a5]);
    draw_set_alpha(1);

    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 2, kHudBlack);
    const ScriptValue bonus = global[var::medalbonus];
    // Nothing is drawn at 0 or below. A bonus of 250 reads "+250", and from 10000 on "MAX" stands
    // in its place, which keeps the text to five characters for whole numbers.
    if (bonus > 0 && bonus < 10000)
        draw_text(xv + 234, yv + 9, "+" + string(bonus));
    else if (bonus > 9999)
        draw_text(xv + 234, yv + 9, "MAX");
    draw_set_alpha(1);
    return 0;
}
