// The debug overlay: keeps the frame counter and, with the debug setting, shows frame rates and
// the run's state in the bottom-right corner.

#include <cmath>

#include "game/common/game_code.h"

namespace {

bool overlay_on() {
    return std::trunc(global[var::debug].real()) >= 1;
}

// Small light-green right-aligned text, half transparent over the ship in that corner.
void text_style() {
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 2,
           call(builtin_fn::make_colour_rgb, 90, 218, 90));
    double alpha = 1;
    if (game::truth(call(builtin_fn::instance_exists, obj_player)) &&
        on(obj_player)[builtin_var::y] > global[var::yview] + 268.0 &&
        on(obj_player)[builtin_var::x] > global[var::xview] + 188.0)
        alpha = 0.5;
    call(builtin_fn::draw_set_alpha, alpha);
}

bool steam_line() {
    return game::truth(call(builtin_fn::instance_exists, obj_ctrl_steam)) && global[var::steam_api] == 1;
}

ScriptValue text(const ScriptValue& value) {
    return call(builtin_fn::string, value);
}

}  // namespace

GAME_EVENT(obj_debug, Create, 0) {}

GAME_EVENT(obj_debug, Other, 4) {
    global[var::step] = 0;
}

GAME_EVENT(obj_debug, Step, 0) {
    if (game::truth(call(builtin_fn::instance_exists, obj_ctrl_pause))) return;
    if (game::truth(call(builtin_fn::instance_exists, obj_ctrl_stage)))
        global[var::step] = on(obj_ctrl_stage)[var::stage_time];
    else
        global[var::step] += 1;
}

GAME_EVENT(obj_debug, Draw, 0) {
    if (overlay_on() && !game::truth(call(builtin_fn::instance_exists, obj_ctrl_render))) {
        text_style();
        const ScriptValue x = global[var::xview] + 240.0, y = global[var::yview];
        if (steam_line()) call(builtin_fn::draw_text, x, y + 280.0, "Steam: " + text(global[var::steam_api]));
        call(builtin_fn::draw_text, x, y + 290.0,
             text(call(builtin_fn::round, self[builtin_var::fps_real])) + " RFPS");
        call(builtin_fn::draw_text, x, y + 300.0,
             "S:" + text(global[var::step]) + ", I:" + text(self[builtin_var::instance_count]));
        call(builtin_fn::draw_text, x, y + 310.0, text(self[builtin_var::fps]) + " FPS");
    }
    if (call(builtin_fn::draw_get_alpha) < 1) call(builtin_fn::draw_set_alpha, 1);
}

GAME_EVENT(obj_debug, Draw, 77) {
    if (!overlay_on() || !game::truth(call(builtin_fn::instance_exists, obj_ctrl_render)) ||
        on(obj_ctrl_render)[var::l_delay] > 0)
        return;
    const ScriptValue w = call(builtin_fn::window_get_width), h = call(builtin_fn::window_get_height);
    call(builtin_fn::draw_set_colour, 0);
    call(builtin_fn::draw_rectangle, w - 64.0, h - 130.0, w, h, 0);
    text_style();
    if (steam_line()) call(builtin_fn::draw_text, w, h - 90.0, "Steam: " + text(global[var::steam_api]));
    call(builtin_fn::draw_text, w, h - 120.0, "TRT: " + text(global[var::threatlevel]));
    call(builtin_fn::draw_text, w, h - 110.0, "RANK: " + text(global[var::rank]));
    call(
        builtin_fn::draw_text, w, h - 70.0,
        "A: " + text(on(obj_ctrl_render)[var::m_angle]) + ", SC: " + text(on(obj_ctrl_render)[var::l_scale]));
    call(builtin_fn::draw_text, w, h - 60.0, "X: " + text(on(obj_ctrl_render)[builtin_var::x]));
    call(builtin_fn::draw_text, w, h - 50.0, "Y: " + text(on(obj_ctrl_render)[builtin_var::y]));
    call(builtin_fn::draw_text, w, h - 30.0,
         text(call(builtin_fn::round, self[builtin_var::fps_real])) + " RFPS");
    call(builtin_fn::draw_text, w, h - 20.0,
         "S:" + text(global[var::step]) + ", I:" + text(self[builtin_var::instance_count]));
    call(builtin_fn::draw_text, w, h - 10.0, text(self[builtin_var::fps]) + " FPS");
}
