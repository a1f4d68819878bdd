// The legacy renderer: enlarges by whole multiples through the window, the application surface
// and view 0 of every room, and turns the view itself for a rotated screen.

#include "game/presentation/scripts/screen_filters.h"

GAME_EVENT(obj_ctrl_render_old, Create, 0) {
    self[var::m_base_w] = 240;
    self[var::m_base_h] = 320;
    self[var::m_angle] = global[var::rotation];
    self[var::m_scale] = global[var::window_size] + 1.0;
    self[var::m_scanlines] = global[var::scanlines];
    self[var::l_res] = "";
    self[var::l_win_w] = 240;
    self[var::l_win_h] = 320;
    event_user(0);
    event_user(1);
    alarm(self)[0] = 11;
    script(pvl_Script_scr_scanline, self[var::m_scanlines]);
}

GAME_EVENT(obj_ctrl_render_old, Alarm, 0) {
    script(pvl_Script_scr_screen_init);
}

GAME_EVENT(obj_ctrl_render_old, Alarm, 1) {
    call(builtin_fn::texture_set_interpolation, global[var::filter]);
}

GAME_EVENT(obj_ctrl_render_old, Step, 0) {
    self[builtin_var::view_angle][0] = self[var::m_angle];
    if (self[var::m_angle] != global[var::rotation]) event_user(0);
    if (self[var::m_scale] != call(builtin_fn::min, 3, global[var::window_size] + 1.0)) event_user(1);
    if (self[var::m_scanlines] != global[var::scanlines]) {
        self[var::m_scanlines] = global[var::scanlines];
        script(pvl_Script_scr_scanline, self[var::m_scanlines]);
    }
    // Slot 7 carries the scanlines while they are on; the darkening layer takes it only without
    // them, and only when it is out of date.
    if (self[var::m_scanlines] == 0 && !game::brightness_layer_current(self))
        script(pvl_Script_scr_brightness);
}

GAME_EVENT(obj_ctrl_render_old, Other, 4) {
    alarm(self)[1] = 1;
    script(pvl_Script_scr_scanline, self[var::m_scanlines]);
}

// The view's shape and offsets for the rotation.
GAME_EVENT(obj_ctrl_render_old, Other, 10) {
    global[var::t_o] = 40;
    self[var::m_angle] = global[var::rotation];
    if (self[var::m_angle] == 0 || self[var::m_angle] == 180) {
        self[var::l_win_w] = self[var::m_base_w];
        self[var::l_win_h] = self[var::m_base_h];
        global[var::x_o] = 0;
        global[var::y_o] = 0;
    } else {
        self[var::l_win_w] = self[var::m_base_h];
        self[var::l_win_h] = self[var::m_base_w];
        global[var::x_o] = global[var::t_o];
        global[var::y_o] = 0.0 - global[var::t_o];
    }
    call(builtin_fn::window_set_min_width, self[var::l_win_w]);
    call(builtin_fn::window_set_min_height, self[var::l_win_h]);
    event_user(1);
}

// Window, surface and view sizes, for this room and every room entered later.
GAME_EVENT(obj_ctrl_render_old, Other, 11) {
    const ScriptValue old_angle = self[builtin_var::view_angle][0];
    self[var::m_scale] = call(builtin_fn::min, 3, global[var::window_size] + 1.0);
    const ScriptValue w = self[var::l_win_w] * self[var::m_scale];
    const ScriptValue h = self[var::l_win_h] * self[var::m_scale];
    call(builtin_fn::window_set_size, w, h);
    if (surface_exists(application_surface())) call(builtin_fn::surface_resize, application_surface(), w, h);
    self[builtin_var::view_angle][0] = self[var::m_angle];
    self[var::l_res] = string(w) + "x" + string(h);
    script(pvl_Script_scr_view_vars);
    // The view moves only when its shape changes between upright and turned: from 90 to 270 it
    // keeps its place, so the play area stays where it is.
    const auto turned = [](const ScriptValue& angle) { return angle == 90 || angle == 270; };
    const bool was_turned = turned(old_angle), now_turned = turned(self[builtin_var::view_angle][0]);
    if (was_turned != now_turned) {
        const ScriptValue t_o = global[var::t_o];
        if (now_turned) {
            view_xview(0) -= t_o;
            view_yview(0) += t_o;
        } else {
            view_xview(0) += t_o;
            view_yview(0) -= t_o;
        }
    }
    self[builtin_var::view_wview][0] = self[var::l_win_w];
    self[builtin_var::view_hview][0] = self[var::l_win_h];
    self[builtin_var::view_wport][0] = w;
    self[builtin_var::view_hport][0] = h;
    const ScriptValue left = 0.0 - global[var::x_o], top = 0.0 - global[var::y_o];
    for (self[var::i] = self[builtin_var::room_first]; self[var::i] != -1;
         self[var::i] = call(builtin_fn::room_next, self[var::i])) {
        if (self[var::i] == 0) continue;
        call(builtin_fn::room_set_view, self[var::i], 0, 1, left, top, self[var::l_win_w], self[var::l_win_h],
             0, 0, w, h, 0, 0, 0, 0, noone);
        call(builtin_fn::room_set_view_enabled, self[var::i], 1);
    }
}

GAME_EVENT(obj_ctrl_render_old, Draw, 76) {
    script(pvl_Script_scr_view_vars);
}

// The scanlines over the whole GUI layer.
GAME_EVENT(obj_ctrl_render_old, Draw, 64) {
    if (!(self[var::m_scanlines] > 0)) return;
    call(builtin_fn::draw_background_tiled_ext, background_index(self)[7], 0, 0, 1, 1, 16777215,
         background_alpha(self)[7]);
}
