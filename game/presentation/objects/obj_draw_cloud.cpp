// The cloud layer: the cloud background tiled into a surface 8 pixels larger than the view on
// every side, fixed in the world, drawn over the room's backgrounds through the wave shader. When
// the shader did not compile the clouds become room background 3 instead.

#include "game/common/game_code.h"

namespace {

constexpr double kWhite = 16777215;

void clear_white(const ScriptValue& surface) {
    call(builtin_fn::surface_set_target, surface);
    call(builtin_fn::draw_clear_alpha, kWhite, 1);
    call(builtin_fn::surface_reset_target);
}

bool wave_ready() {
    return call(builtin_fn::shaders_are_supported) && call(builtin_fn::shader_is_compiled, shd_wave);
}

}  // namespace

GAME_EVENT(obj_draw_cloud, Create, 0) {
    self[var::back] = bkg_cloud;
    self[var::alpha] = 1;
    self[var::back_x] = global[var::xview];
    self[var::back_y] = global[var::yview];
    self[var::back_xspd] = 0;
    self[var::back_yspd] = 0;
    self[var::surf_w] = 256;
    self[var::surf_h] = 336;
    self[var::surf] = call(builtin_fn::surface_create, 256, 336);
    clear_white(self[var::surf]);
    if (!call(builtin_fn::shaders_are_supported)) return;
    if (call(builtin_fn::shader_is_compiled, shd_wave)) {
        self[var::uni_time] = call(builtin_fn::shader_get_uniform, shd_wave, "time");
        self[var::var_time_var] = 0;
        self[var::uni_resolution] = call(builtin_fn::shader_get_uniform, shd_wave, "resolution");
        self[var::var_resolution_x] = 240;
        self[var::var_resolution_y] = 320;
        self[var::uni_wave_amount] = call(builtin_fn::shader_get_uniform, shd_wave, "wave_amount");
        self[var::var_wave_amount] = 2;
        self[var::uni_wave_distortion] = call(builtin_fn::shader_get_uniform, shd_wave, "wave_distortion");
        self[var::var_wave_distortion] = 90;
        self[var::uni_wave_speed] = call(builtin_fn::shader_get_uniform, shd_wave, "wave_speed");
        self[var::var_wave_speed] = 1;
    } else {
        // The plain scrolling background of the room's slot 3 stands in.
        background_index(self)[3] = self[var::back];
        background_visible(self)[3] = 1;
        background_alpha(self)[3] = 1;
        instance_destroy();
    }
}

// The clouds redrawn into the surface at the view, the wave's time on; in the stage clear they
// drift down with the sea. A lost surface comes back white for one frame.
GAME_EVENT(obj_draw_cloud, Step, 2) {
    if (self[var::alpha] == 0) return;
    self[var::var_time_var] += 0.04;
    self[var::back_x] = global[var::xview] + self[var::back_xspd];
    self[var::back_y] = global[var::yview] + self[var::back_yspd];
    if (self[builtin_var::room] == rm_stage3 && instance_exists(obj_ctrl_clear))
        self[var::back_yspd] -= background_vspeed(self)[0];
    if (!call(builtin_fn::surface_exists, self[var::surf])) {
        self[var::surf] = call(builtin_fn::surface_create, self[var::surf_w], self[var::surf_h]);
        clear_white(self[var::surf]);
        return;
    }
    call(builtin_fn::surface_set_target, self[var::surf]);
    call(builtin_fn::draw_clear_alpha, 0, 0);
    call(builtin_fn::draw_set_blend_mode_ext, bm_one, bm_inv_src_alpha);
    call(builtin_fn::draw_background_tiled_ext, self[var::back], 0 - self[var::back_x], 0 - self[var::back_y],
         1, 1, kWhite, self[var::alpha]);
    draw_set_blend_mode(bm_normal);
    call(builtin_fn::surface_reset_target);
}

// Through the wave shader; the clouds' opacity is in the surface. Without shaders the handles were
// never fetched, so nothing is drawn.
GAME_EVENT(obj_draw_cloud, Draw, 0) {
    if (self[var::alpha] == 0) return;
    if (!call(builtin_fn::surface_exists, self[var::surf]) || !wave_ready()) return;
    call(builtin_fn::shader_set, shd_wave);
    call(builtin_fn::shader_set_uniform_f, self[var::uni_time], self[var::var_time_var]);
    call(builtin_fn::shader_set_uniform_f, self[var::uni_resolution], self[var::var_resolution_x],
         self[var::var_resolution_y]);
    call(builtin_fn::shader_set_uniform_f, self[var::uni_wave_amount], self[var::var_wave_amount]);
    call(builtin_fn::shader_set_uniform_f, self[var::uni_wave_distortion], self[var::var_wave_distortion]);
    call(builtin_fn::shader_set_uniform_f, self[var::uni_wave_speed], self[var::var_wave_speed]);
    call(builtin_fn::draw_surface_ext, self[var::surf], global[var::xview] - 8, global[var::yview] - 8, 1, 1,
         0, kWhite, 1);
    call(builtin_fn::shader_reset);
}

GAME_EVENT(obj_draw_cloud, Destroy, 0) {
    if (call(builtin_fn::surface_exists, self[var::surf])) call(builtin_fn::surface_free, self[var::surf]);
}
