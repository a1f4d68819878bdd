// The title menu: the logo intro, then the mode line and four entries.

#include "game/frontend/menu_input.h"

namespace {

using frontend::pressed;
using frontend::whole;

constexpr const char* kModes[4] = {"START GAME", "STAGE SELECT", "BOSS RUSH", "EX BOSS RUSH"};
// The first place is blank because Draw puts the chosen mode's label there.
constexpr const char* kEntries[5] = {"", "Options", "Show Scores", "Shop", "Exit Game"};
constexpr double kGrey = 8421504, kCtrlMenuWhite = 16777215, kSilver = 12632256;

bool ctrl_menu_latched(code::Inst self) {
    return frontend::set(self[var::hook]);
}

}  // namespace

GAME_EVENT(obj_ctrl_menu, Create, 0) {
    background_vspeed(self)[0] = 0;
    background_alpha(self)[2] = 0.7;
    WITH(obj_ctrl_music) event_user(14);
    self[var::selection] = 1;
    self[var::max_selections] = 5;
    self[var::choice] = 1;
    self[var::max_choices] = 1;
    // The mode choices are cleared on each creation of the menu, so a stage select or boss rush
    // picked earlier does not carry over into a plain start.
    global[var::stageselect] = 0;
    global[var::medalcounter] = 0;
    global[var::continues] = 0;
    global[var::bossrush] = 0;
    self[var::enabled] = 1;
    // Starts latched, and Step does not reach the release until the intro is over, so a confirm
    // held through the intro cannot also pick an entry.
    self[var::hook] = 1;
    self[var::postintro] = 0;
    global[var::level] = 0;
    script(pvl_Script_qztitle_scr, 2);
}

GAME_EVENT(obj_ctrl_menu, Step, 0) {
    if (self[var::postintro] == 0) {
        if (global[var::button1] > 0.5) script(pvl_Script_qztitle_scr, 4);
        if (script(pvl_Script_qztitle_scr, 5) == 1) self[var::postintro] = 1;
    }
    if (self[var::postintro] != 1) return;
    // Stands before the enabled test, so this layer goes on fading while another screen is open
    // over the menu.
    background_alpha(self)[4] -= 0.01;
    if (!frontend::set(self[var::enabled])) return;
    if (pressed(var::jup) && !ctrl_menu_latched(self)) {
        self[var::hook] = 1;
        frontend::click(0);
        self[var::selection] -= 1;
        if (self[var::selection] < 1) self[var::selection] = self[var::max_selections];
    }
    if (pressed(var::jdown) && !ctrl_menu_latched(self)) {
        self[var::hook] = 1;
        frontend::click(0);
        self[var::selection] += 1;
        if (self[var::selection] > self[var::max_selections]) self[var::selection] = 1;
    }
    // Runs after up and down: a step that moved the selection has set the latch, so confirm cannot
    // act on the new row until the inputs are released.
    event_user(1);
    // The event above may have opened a screen and cleared enabled. The latch then stays set, and
    // the press that closes that screen must be released before the menu reacts.
    if (!frontend::any_latch_input_held() && std::trunc(self[var::enabled].real()) > 0) self[var::hook] = 0;
}

// The mode line's left and right, and the confirm.
GAME_EVENT(obj_ctrl_menu, Other, 11) {
    self[var::max_selections] = 5;
    self[var::max_choices] = 4;
    if (pressed(var::jleft) && !ctrl_menu_latched(self)) {
        self[var::hook] = 1;
        frontend::click(0);
        // Left and right latch and click on every row but change the mode on the first only, and
        // the choice stops at its ends instead of wrapping.
        if (self[var::selection] == 1 && self[var::choice] > 1) self[var::choice] -= 1;
    }
    if (pressed(var::jright) && !ctrl_menu_latched(self)) {
        self[var::hook] = 1;
        frontend::click(0);
        if (self[var::selection] == 1 && self[var::choice] < self[var::max_choices]) self[var::choice] += 1;
    }
    if (!pressed(var::button1) || frontend::set(global[var::levelend]) || ctrl_menu_latched(self)) return;
    self[var::hook] = 1;
    frontend::click(1);
    // A screen opened over the menu takes its input until it closes.
    const auto open = [&](int32_t screen) {
        instance_create(x(self), y(self), screen);
        self[var::enabled] = 0;
    };
    switch (whole(self[var::selection])) {
        case 1:
            switch (whole(self[var::choice])) {
                case 1:
                    break;
                case 2:
                    global[var::stageselect] = 1;
                    break;
                case 3:
                    // A locked mode leaves before the wipe with bossrush untouched; the press has
                    // already clicked and set the latch.
                    if (global[var::rushunlocked] != 1) return;
                    global[var::bossrush] = 1;
                    break;
                case 4:
                    if (global[var::rushunlocked2] != 1) return;
                    global[var::bossrush] = 2;
                    break;
                default:
                    return;
            }
            // Reached only after the mode flags are set, so they are in place before the room
            // changes.
            frontend::wipe_to(rm_shipselect);
            break;
        case 2:
            open(obj_ctrl_config);
            break;
        case 3:
            open(obj_ctrl_scoreboard);
            break;
        case 4:
            open(obj_shopv2);
            break;
        case 5:
            call(builtin_fn::game_end);
            break;
        default:
            break;
    }
}

GAME_EVENT(obj_ctrl_menu, Draw, 0) {
    if (self[var::postintro] != 1 || !frontend::set(self[var::enabled])) return;
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    script(pvl_Script_scr_draw_vars, global[var::fnt_menu], 1, kSilver);
    draw_set_halign(1);
    draw_set_colour(kSilver);
    draw_set_alpha(1);
    const int choice = whole(self[var::choice]);
    ScriptValue label = "";
    if (choice >= 1 && choice <= 4) label = kModes[choice - 1];
    // Applied after the normal label, so a locked mode can be scrolled to but its name stays
    // hidden.
    if ((choice == 3 && global[var::rushunlocked] != 1) || (choice == 4 && global[var::rushunlocked2] != 1))
        label = "???";
    // One marker shows while the choice can still go up, the other while it can go down: choice 1
    // has only the first, choice 4 only the second.
    if (choice >= 1 && choice <= 3) draw_sprite(spr_shipselect, 0, xv + 224.0, yv + 178.0);
    if (choice >= 2 && choice <= 4) draw_sprite(spr_shipselect2, 0, xv + 16.0, yv + 178.0);
    for (int k = 1; k <= 5; ++k)
        draw_sprite(spr_menugraphic, self[var::selection] == k ? 1 : 0, xv + 120.0, yv + (148.0 + 30.0 * k));
    for (int k = 1; k <= 5; ++k) {
        draw_set_colour(self[var::selection] == k ? kCtrlMenuWhite : kGrey);
        // The text sits 8 above its graphic: entry 1 is drawn at 170 over a graphic at 178, and
        // each later entry is 30 lower.
        draw_text(xv + 120.0, yv + (140.0 + 30.0 * k), k == 1 ? label : ScriptValue(kEntries[k - 1]));
    }
}
