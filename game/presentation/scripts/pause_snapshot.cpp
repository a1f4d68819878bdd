// The pause snapshot: stops the room behind a full-screen menu, shows a picture of the last frame
// in its place, and brings back exactly what was running.

#include <cmath>

#include "game/common/game_code.h"

namespace {

constexpr int kSavedSlots = 7;  // slot 7 is the screen filter and stays as it is
constexpr double kPauseSnapshotWhite = 16777215;

}  // namespace

// scr_pause(): refused while a pause holds the game, so a snapshot is never leaked and the saved
// speeds are never the stopped ones.
GAME_SCRIPT(scr_pause) {
    self[var::tate_first] = global[var::rotation];
    if (global[var::paused] > 0.5) return 0;
    const bool new_renderer = global[var::use_new_renderer] > 0.5;
    ScriptValue w = 240, h = 320;
    if (new_renderer) {
        if (instance_exists(obj_ctrl_render)) {
            w = on(obj_ctrl_render)[var::m_base_w];
            h = on(obj_ctrl_render)[var::m_base_h];
        }
    } else if (instance_exists(obj_ctrl_render_old)) {
        w = on(obj_ctrl_render_old)[var::l_win_w];
        h = on(obj_ctrl_render_old)[var::l_win_h];
    }
    for (self[var::i] = 0; self[var::i] < kSavedSlots; self[var::i] += 1) {
        const int i = int(self[var::i].real());
        global[var::bkg_vspd][i] = background_vspeed(self)[i];
        global[var::bkg_hspd][i] = background_hspeed(self)[i];
        global[var::bkg_alpha][i] = background_alpha(self)[i];
        background_vspeed(self)[i] = 0;
        background_hspeed(self)[i] = 0;
    }
    const ScriptValue surface = call(builtin_fn::surface_create, w, h);
    call(builtin_fn::surface_set_target, surface);
    call(builtin_fn::draw_clear_alpha, 0, 1);
    call(builtin_fn::draw_set_blend_mode_ext, bm_one, bm_inv_src_alpha);
    const ScriptValue application = application_surface();
    if (surface_exists(application)) call(builtin_fn::draw_surface_stretched, application, 0, 0, w, h);
    draw_set_blend_mode(bm_normal);
    call(builtin_fn::surface_reset_target);
    global[var::pause_img] = call(builtin_fn::sprite_create_from_surface, surface, 0, 0, w, h, 0, 0, 0, 0);
    call(builtin_fn::surface_free, surface);
    // What runs now is what the unpause brings back: objects the room keeps asleep stay asleep.
    int kept = 0;
    WITH(-3 /* all */) {
        global[var::pause_active][kept++] = self[builtin_var::id];
    }
    global[var::pause_active_count] = kept;
    call(builtin_fn::instance_deactivate_all, 1);
    instance_activate_object(obj_debug);
    if (global[var::update]) instance_activate_object(obj_ctrl_config);
    instance_activate_object(obj_ctrl_input);
    instance_activate_object(obj_ctrl_music);
    instance_activate_object(new_renderer ? obj_ctrl_render : obj_ctrl_render_old);
    instance_activate_object(obj_debug_sound);
    global[var::paused] = 1;
    return 0;
}

// scr_unpause(): undoes scr_pause; a second call finds nothing left to do.
GAME_SCRIPT(scr_unpause) {
    if (global[var::paused] > 0.5) {
        for (self[var::i] = 0; self[var::i] < kSavedSlots; self[var::i] += 1) {
            const int i = int(self[var::i].real());
            background_vspeed(self)[i] = global[var::bkg_vspd][i];
            background_hspeed(self)[i] = global[var::bkg_hspd][i];
            background_alpha(self)[i] = global[var::bkg_alpha][i];
        }
    }
    if (call(builtin_fn::sprite_exists, global[var::pause_img]))
        call(builtin_fn::sprite_delete, global[var::pause_img]);
    const int kept =
        game::is_number(global[var::pause_active_count]) ? int(global[var::pause_active_count].real()) : 0;
    for (int k = 0; k < kept; ++k) instance_activate_object(global[var::pause_active][k]);
    global[var::pause_active_count] = 0;
    script(pvl_Script_scr_bulletspr_update);
    global[var::paused] = 0;
    return 0;
}

// scr_pause_draw(): the snapshot over the view, turned back by the rotation stored at pause time
// under the legacy renderer.
GAME_SCRIPT(scr_pause_draw) {
    if (!call(builtin_fn::sprite_exists, global[var::pause_img])) return 0;
    script(pvl_Script_scr_view_vars);
    const ScriptValue xv = global[var::xview], yv = global[var::yview];
    if (global[var::use_new_renderer] > 0.5) {
        draw_sprite_ext(global[var::pause_img], 0, xv, yv, 1, 1, 0, kPauseSnapshotWhite, 1);
        return 0;
    }
    switch (int(std::trunc(game::real_of(self[var::tate_first])))) {
        case 0:
            draw_sprite_ext(global[var::pause_img], 0, xv, yv, 1, 1, 0, kPauseSnapshotWhite, 1);
            break;
        case 90:
            draw_sprite_ext(global[var::pause_img], 0, xv + 240.0, yv, 1, 1, 270, kPauseSnapshotWhite, 1);
            break;
        case 180:
            draw_sprite_ext(global[var::pause_img], 0, xv + 240.0, yv + 320.0, 1, 1, 180, kPauseSnapshotWhite,
                            1);
            break;
        case 270:
            draw_sprite_ext(global[var::pause_img], 0, xv, yv + 320.0, 1, 1, 90, kPauseSnapshotWhite, 1);
            break;
        default:
            break;
    }
    return 0;
}
