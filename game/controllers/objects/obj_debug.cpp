// The debug overlay: keeps the frame counter and, with the debug setting, shows frame rates and
// the run's state in the bottom-right corner.

#include <cmath>

#include "game/common/game_code.h"

namespace {

// Keeps a step counter and prints run figures by one of two routes. Without obj_ctrl_render the
// Draw event writes them in room coordinates at the view's corner; with it, Post-Draw (Draw 77)
// writes a longer list straight into the window. Both routes share the setting test, the text
// style and the Steam test, while the counter runs whether or not the overlay is shown.
bool overlay_on() {
    return std::trunc(global[var::debug].real()) >= 1;
}

// Small light-green right-aligned text, half transparent over the ship in that corner.
void text_style() {
    script(pvl_Script_scr_draw_vars, global[var::fnt_little], 2,
           call(builtin_fn::make_colour_rgb, 90, 218, 90));
    double alpha = 1;
    // The player is read only once it is known to exist. The limits mark the last 52 pixels of the
    // 240 x 320 view in both directions.
    if (instance_exists(obj_player) && y(on(obj_player)) > global[var::yview] + 268.0 &&
        x(on(obj_player)) > global[var::xview] + 188.0)
        alpha = 0.5;
    draw_set_alpha(alpha);
}

// The controller is tested first, so the flag is read only while obj_ctrl_steam exists.
bool steam_line() {
    return instance_exists(obj_ctrl_steam) && global[var::steam_api] == 1;
}

}  // namespace

GAME_EVENT(obj_debug, Create, 0) {}

GAME_EVENT(obj_debug, Other, 4) {
    global[var::step] = 0;
}

GAME_EVENT(obj_debug, Step, 0) {
    // The counter stands still while the pause menu exists.
    if (instance_exists(obj_ctrl_pause)) return;
    if (instance_exists(obj_ctrl_stage))
        global[var::step] = on(obj_ctrl_stage)[var::stage_time];
    else
        global[var::step] += 1;
}

GAME_EVENT(obj_debug, Draw, 0) {
    if (overlay_on() && !instance_exists(obj_ctrl_render)) {
        text_style();
        const ScriptValue right = global[var::xview] + 240.0, top = global[var::yview];
        if (steam_line()) draw_text(right, top + 280.0, "Steam: " + string(global[var::steam_api]));
        draw_text(right, top + 290.0, string(call(builtin_fn::round, self[builtin_var::fps_real])) + " RFPS");
        draw_text(right, top + 300.0,
                  "S:" + string(global[var::step]) + ", I:" + string(self[builtin_var::instance_count]));
        draw_text(right, top + 310.0, string(self[builtin_var::fps]) + " FPS");
    }
    // Runs with the overlay off too, so later drawing does not inherit the half alpha from
    // text_style or a lower one left by others.
    if (call(builtin_fn::draw_get_alpha) < 1) draw_set_alpha(1);
}

GAME_EVENT(obj_debug, Draw, 77) {
    // The order matters: l_delay is read only once the renderer exists. While it counts down, the
    // overlay waits just as the renderer's picture does.
    if (!overlay_on() || !instance_exists(obj_ctrl_render) || on(obj_ctrl_render)[var::l_delay] > 0) return;
    const ScriptValue w = call(builtin_fn::window_get_width), h = call(builtin_fn::window_get_height);
    draw_set_colour(0);
    // Drawn before text_style, which sets its own colour and may halve the alpha. In a 640 x 480
    // window the box starts at (576, 350).
    draw_rectangle(w - 64.0, h - 130.0, w, h, 0);
    text_style();
    if (steam_line()) draw_text(w, h - 90.0, "Steam: " + string(global[var::steam_api]));
    draw_text(w, h - 120.0, "TRT: " + string(global[var::threatlevel]));
    draw_text(w, h - 110.0, "RANK: " + string(global[var::rank]));
    draw_text(w, h - 70.0,
              "A: " + string(on(obj_ctrl_render)[var::m_angle]) +
                  ", SC: " + string(on(obj_ctrl_render)[var::l_scale]));
    draw_text(w, h - 60.0, "X: " + string(x(on(obj_ctrl_render))));
    draw_text(w, h - 50.0, "Y: " + string(y(on(obj_ctrl_render))));
    draw_text(w, h - 30.0, string(call(builtin_fn::round, self[builtin_var::fps_real])) + " RFPS");
    draw_text(w, h - 20.0,
              "S:" + string(global[var::step]) + ", I:" + string(self[builtin_var::instance_count]));
    draw_text(w, h - 10.0, string(self[builtin_var::fps]) + " FPS");
}
