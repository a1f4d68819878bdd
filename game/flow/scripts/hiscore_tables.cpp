// The score board's pages: the five best runs of one mode over the darkened view.

#include <cmath>

#include "game/boot/scripts/hiscore_table.h"

namespace {

constexpr double kWhite = -1, kBlack = 0, kRed = 255, kGreen = 65280, kYellow = 65535;

// The stage column as shown: stages 1 to 6 by number, then the three last ones by name.
ScriptValue stage_text(const ScriptValue& level) {
    const double value = game::real_of(level);
    switch (std::isfinite(value) ? int64_t(std::trunc(value)) : 0) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            return call(builtin_fn::string, std::trunc(value));
        case 7:
            return "TLB";
        case 8:
            return "ALL";
        case 9:
            return "EXA";
        default:
            return call(builtin_fn::string, level);
    }
}

ScriptValue draw_page(Inst self, int32_t table, const char* title) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    call(builtin_fn::draw_set_alpha, 1);
    call(builtin_fn::draw_set_font, global[var::fnt_default]);
    call(builtin_fn::draw_set_colour, kWhite);
    call(builtin_fn::draw_set_halign, 1);
    self[var::vgap] = 40;
    self[var::start_y] = yv + 26;
    call(builtin_fn::draw_set_colour, kBlack);
    call(builtin_fn::draw_set_alpha, 0.75);
    call(builtin_fn::draw_rectangle, xv, yv, xv + 240, yv + 320, 0);
    call(builtin_fn::draw_sprite, spr_scorechart, 0, xv + 8, yv + 16);
    call(builtin_fn::draw_set_alpha, 1);
    call(builtin_fn::draw_set_colour, kWhite);
    call(builtin_fn::draw_text, xv + 120, yv + 24, title);
    for (self[var::i] = 1; self[var::i] < 6; self[var::i] += 1) {
        const int row = int(game::real_of(self[var::i]));
        self[var::name_location] = call(builtin_fn::string, hiscore_table::field(table, row, 0));
        self[var::ship_used] = hiscore_table::field(table, row, 2) - 1;
        self[var::score_location] = call(builtin_fn::string, hiscore_table::field(table, row, 3));
        self[var::lvl] = hiscore_table::field(table, row, 1);
        self[var::ii] = self[var::i] * self[var::vgap];
        self[var::lvl] = stage_text(self[var::lvl]);
        const ScriptValue y = self[var::start_y] + self[var::ii];
        call(builtin_fn::draw_set_halign, 0);
        call(builtin_fn::draw_set_colour, kRed);
        self[var::num] = call(builtin_fn::string, self[var::i]);
        call(builtin_fn::draw_text, xv + 13, y, self[var::num]);
        call(builtin_fn::draw_set_colour, kWhite);
        self[var::txt] = self[var::name_location];
        call(builtin_fn::draw_text, xv + 33, y, self[var::txt]);
        call(builtin_fn::draw_set_colour, kGreen);
        call(builtin_fn::draw_text, xv + 67, y, self[var::lvl]);
        call(builtin_fn::draw_set_halign, 2);
        call(builtin_fn::draw_set_colour, kYellow);
        self[var::txt2] = self[var::score_location];
        call(builtin_fn::draw_text, xv + 176, y, self[var::txt2]);
        call(builtin_fn::draw_sprite_ext, spr_lives, self[var::ship_used], xv + 196, y - 5, 1, 1, 0, kWhite,
             1);
    }
    return 0;
}

}  // namespace

GAME_SCRIPT(scr_hiscore_draw) {
    return draw_page(self, var::hiscore, "STANDARD MODE");
}
GAME_SCRIPT(scr_hiscore_draw_expert) {
    return draw_page(self, var::hiscore2, "EXPERT MODE");
}
GAME_SCRIPT(scr_hiscore_draw_bossrush) {
    return draw_page(self, var::hiscore3, "BOSS RUSH");
}
GAME_SCRIPT(scr_hiscore_draw_bossrush2) {
    return draw_page(self, var::hiscore4, "EX BOSS RUSH");
}
