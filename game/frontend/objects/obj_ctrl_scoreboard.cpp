// The score board: the four hiscore tables one page at a time.

#include "game/frontend/menu_input.h"

namespace {

using frontend::pressed;
using frontend::whole;

// Indexed by the page number less one, so the order here is the page order: page 3 runs
// "scr_hiscore_draw_bossrush".
constexpr const char* kPageScripts[4] = {"scr_hiscore_draw", "scr_hiscore_draw_expert",
                                         "scr_hiscore_draw_bossrush", "scr_hiscore_draw_bossrush2"};

// A table's drawing script by name; nothing when the game holds no such script.
void draw_table(const char* name) {
    const ScriptValue index = call(builtin_fn::asset_get_index, name);
    if (index < 0) return;
    script(code::ScriptAt(int32_t(game::real_of(index))));
}

}  // namespace

GAME_EVENT(obj_ctrl_scoreboard, Create, 0) {
    self[var::ready] = 0;
    self[var::delay] = 0;
    self[var::mode] = 1;
}

GAME_EVENT(obj_ctrl_scoreboard, Step, 0) {
    // Create clears the flag, so a button1 still held from opening the board cannot close it: it
    // has to be seen up once first. A page turn clears the flag again.
    if (!(global[var::button1] > 0.5)) self[var::ready] = 1;
    if (pressed(var::button1) && std::trunc(self[var::ready].real()) > 0 && !instance_exists(obj_trans)) {
        self[var::ready] = 0;
        instance_destroy();
        return;
    }
    // Counted down before the turns are checked: a page turned in step n allows the next turn in
    // step n + 30. The right turn below sets the delay to 30, so the left one cannot undo it in
    // the same step.
    if (self[var::delay] > 0) self[var::delay] -= 1;
    if (pressed(var::jright) && self[var::mode] < 4 && self[var::delay] == 0) {
        self[var::mode] += 1;
        self[var::delay] = 30;
        self[var::ready] = 0;
    }
    if (pressed(var::jleft) && self[var::mode] > 1 && self[var::delay] == 0) {
        self[var::mode] -= 1;
        self[var::delay] = 30;
        self[var::ready] = 0;
    }
}

GAME_EVENT(obj_ctrl_scoreboard, Draw, 0) {
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(1);
    const int page = whole(self[var::mode]);
    if (page < 1 || page > 4) return;
    draw_table(kPageScripts[page - 1]);
    // Page 1 has no left arrow and page 4 no right one, matching the limits in Step.
    if (page < 4) draw_sprite(spr_shipselect, 0, xv + (page == 1 ? 216.0 : 224.0), yv + 24.0);
    if (page > 1) draw_sprite(spr_shipselect2, 0, xv + 24.0, yv + 24.0);
}

GAME_EVENT(obj_ctrl_scoreboard, Destroy, 0) {
    frontend::enable_title_menu();
    frontend::click(1);
}
