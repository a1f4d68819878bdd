// The score board's pages: the five best runs of one mode over the darkened view.

#include <cmath>

#include "game/boot/scripts/hiscore_table.h"

namespace {

// Colours carry red in the lowest byte, then green, then blue: 65535 is red and green together,
// which is yellow.
constexpr double kWhite = -1, kBlack = 0, kRed = 255, kGreen = 65280, kYellow = 65535;

// The stage column as shown: stages 1 to 6 by number, then the three last ones by name.
ScriptValue stage_text(const ScriptValue& level) {
    const double value = game::real_of(level);
    // A value that is not finite is sent to the default branch as 0, since converting it to an
    // integer has no defined result.
    switch (std::isfinite(value) ? int64_t(std::trunc(value)) : 0) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            return string(std::trunc(value));
        case 7:
            return "TLB";
        case 8:
            return "ALL";
        case 9:
            return "EXA";
        default:
            // Anything outside 1 to 9 is shown as stored, without truncation.
            return string(level);
    }
}

// Draws all four boards; they differ only in the table and the title. The working values are
// written to the calling instance, so its variables i, ii, lvl, txt and the others named here are
// overwritten.
ScriptValue draw_page(Inst self, int32_t table, const char* title) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    draw_set_font(global[var::fnt_default]);
    draw_set_colour(kWhite);
    draw_set_halign(1);
    self[var::vgap] = 40;
    // Together with the gap of 40 this puts row 1 at 66 and row 5 at 226 below the top of the
    // view.
    self[var::start_y] = yv + 26;
    draw_set_colour(kBlack);
    // Applies to the dark cover and the chart; it must return to 1 before the text is drawn.
    draw_set_alpha(0.75);
    draw_rectangle(xv, yv, xv + 240, yv + 320, 0);
    draw_sprite(spr_scorechart, 0, xv + 8, yv + 16);
    draw_set_alpha(1);
    draw_set_colour(kWhite);
    draw_text(xv + 120, yv + 24, title);
    for (self[var::i] = 1; self[var::i] < 6; self[var::i] += 1) {
        const int row = int(game::real_of(self[var::i]));
        // Columns are 0 for the initials, 1 for the stage, 2 for the ship and 3 for the score.
        self[var::name_location] = string(hiscore_table::field(table, row, 0));
        // Ships are numbered from 1 and sprite frames from 0, so ship 1 uses frame 0.
        self[var::ship_used] = hiscore_table::field(table, row, 2) - 1;
        self[var::score_location] = string(hiscore_table::field(table, row, 3));
        self[var::lvl] = hiscore_table::field(table, row, 1);
        self[var::ii] = self[var::i] * self[var::vgap];
        // Replaces the stage number just read with its text, so the number is no longer in lvl
        // after this.
        self[var::lvl] = stage_text(self[var::lvl]);
        const ScriptValue row_y = self[var::start_y] + self[var::ii];
        // Set again for every row, because the score column leaves the alignment at right.
        draw_set_halign(0);
        draw_set_colour(kRed);
        self[var::num] = string(self[var::i]);
        draw_text(xv + 13, row_y, self[var::num]);
        draw_set_colour(kWhite);
        self[var::txt] = self[var::name_location];
        draw_text(xv + 33, row_y, self[var::txt]);
        draw_set_colour(kGreen);
        draw_text(xv + 67, row_y, self[var::lvl]);
        // Right alignment makes scores of different lengths end at the same edge, 176 from the
        // left.
        draw_set_halign(2);
        draw_set_colour(kYellow);
        self[var::txt2] = self[var::score_location];
        draw_text(xv + 176, row_y, self[var::txt2]);
        draw_sprite_ext(spr_lives, self[var::ship_used], xv + 196, row_y - 5, 1, 1, 0, kWhite, 1);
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
