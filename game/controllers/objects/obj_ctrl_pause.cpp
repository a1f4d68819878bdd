// The pause menu: freezes the room behind its snapshot and offers resume, ship select, options
// and the title menu.

#include "game/common/game_code.h"

namespace {

constexpr const char* kEntries[4] = {"RESUME GAME", "RETURN TO SHIP SELECT", "CONFIGURATION",
                                     "EXIT TO MAIN MENU"};
constexpr int32_t kInputFlags[8] = {var::jup,     var::jdown,   var::jleft,   var::jright,
                                    var::button1, var::button2, var::button3, var::button4};

bool held(int32_t flag) {
    return global[flag] > 0.5;
}

// A music script by name; nothing when the game holds no such script.
template <class... A>
void music_script(const char* name, const A&... a) {
    const ScriptValue index = call(builtin_fn::asset_get_index, name);
    script(code::ScriptAt(int32_t(game::real_of(index))), a...);
}

// Stops the run's music and tells the music controller the run is over.
void end_music() {
    music_script("scr_pausemusic", global[var::music], 0);
    music_script("scr_stopallmusic");
    on(obj_ctrl_music)[var::gameover] = 1;
}

// The snapshot is a copy of the last frame drawn. Until the first frame of a room has been drawn
// that frame is the previous room's, so a pause asked for in a room's first step waits for it.
bool room_not_drawn_yet() {
    const ScriptValue shown = global[var::shown_room];
    return game::is_number(shown) && !(shown == room());
}

// The room stops behind its snapshot and the music pauses.
void freeze(code::Inst self) {
    script(pvl_Script_scr_pause);
    self[var::enabled] = 1;
    music_script("scr_pausemusic", global[var::music], 1);
}

}  // namespace

GAME_EVENT(obj_ctrl_pause, Create, 0) {
    self[var::selection] = 1;
    self[var::hook] = 1;
    self[var::enabled] = 0;
    if (!room_not_drawn_yet()) freeze(self);
}

GAME_EVENT(obj_ctrl_pause, Step, 0) {
    // Still waiting for the room's first frame: the game is not paused, and no screen the pause
    // opened holds the menu.
    if (!(self[var::enabled] > 0.5) && !(global[var::paused] > 0.5)) {
        if (!room_not_drawn_yet()) freeze(self);
        return;
    }
    if (!(self[var::enabled] > 0.5)) return;
    bool any = false;
    for (const int32_t flag : kInputFlags) any = any || held(flag);
    if (!any) self[var::hook] = 0;
    if (held(var::jup) && self[var::hook] == 0) {
        script(pvl_Script_scr_playsnd, snd_click, 1);
        self[var::hook] = 1;
        self[var::selection] -= 1;
        if (self[var::selection] < 1) self[var::selection] = 4;
    }
    if (held(var::jdown) && self[var::hook] == 0) {
        script(pvl_Script_scr_playsnd, snd_click, 1);
        self[var::hook] = 1;
        self[var::selection] += 1;
        if (self[var::selection] > 4) self[var::selection] = 1;
    }
    if (held(var::button1) && global[var::levelend] == 0 && self[var::hook] == 0) {
        self[var::hook] = 1;
        script(pvl_Script_scr_playsnd, snd_click, 1);
        switch (int(self[var::selection].real())) {
            case 1:
                music_script("scr_pausemusic", global[var::music], 0);
                script(pvl_Script_scr_unpause);
                instance_destroy();
                break;
            case 2:
                end_music();
                script(pvl_Script_scr_trans, rm_shipselect, 2, 0, 0.025, 0.05, 0);
                break;
            case 3:
                instance_create(global[var::xview], global[var::yview], obj_ctrl_config);
                self[var::enabled] = 0;
                break;
            case 4:
                end_music();
                global[var::gamebegin] = 0;
                global[var::continues] = 0;
                global[var::medalcounter] = 0;
                global[var::medallevel] = 1;
                script(pvl_Script_scr_trans, rm_menu, 2, 16777215, 0.025, 0.05, 0);
                break;
            default:
                break;
        }
    }
}

GAME_EVENT(obj_ctrl_pause, Other, 5) {
    if (global[var::update] > 0.5) return;
    script(pvl_Script_scr_unpause);
    instance_destroy();
}

GAME_EVENT(obj_ctrl_pause, Draw, 0) {
    // A pause still waiting for the room's first frame lets that frame be drawn as it is.
    if (!(global[var::paused] > 0.5)) return;
    script(pvl_Script_scr_pause_draw);
    if (!(self[var::enabled] > 0.5)) return;
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    draw_set_alpha(0.75);
    draw_set_colour(0);
    draw_rectangle(xv + 30.0, yv + 110.0, xv + 210.0, yv + 220.0, 0);
    script(pvl_Script_scr_draw_vars, global[var::fnt_default], 0, 8454016);
    draw_set_alpha(1);
    draw_sprite(spr_pause, -1, xv + 120.0, yv + 135.0);
    for (int k = 0; k < 4; ++k) draw_text(xv + 60.0, yv + (160.0 + 10.0 * k), kEntries[k]);
    const ScriptValue selection = self[var::selection];
    if (selection >= 1 && selection <= 4)
        draw_sprite(spr_shipselect, -1, xv + 45.0, yv + (165.0 + 10.0 * (game::real_of(selection) - 1)));
}
