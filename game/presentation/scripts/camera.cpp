// The stage camera's scripts and the view corner every drawer reads.

#include "game/common/game_code.h"

// scr_camera_init(left, right, spd_x, spd_y): starts the room's camera at the caller's place;
// -1 while one runs.
GAME_SCRIPT(scr_camera_init) {
    if (instance_exists(obj_ctrl_camera)) return -1;
    global[var::left_bound] = argument[0];
    global[var::right_bound] = argument[1];
    global[var::spd_x] = argument[2];
    global[var::spd_y] = argument[3];
    instance_create(x(self), y(self), obj_ctrl_camera);
    return 0;
}

// scr_camera_spd(spd_x, spd_y): new scroll speeds for the running camera; -1 without one.
GAME_SCRIPT(scr_camera_spd) {
    if (!instance_exists(obj_ctrl_camera)) return -1;
    global[var::spd_x] = argument[0];
    on(obj_ctrl_camera)[var::spd_x_init] = global[var::spd_x];
    global[var::spd_y] = argument[1];
    show_debug_message("scr_camera_spd(" + string(argument[0]) + "," + string(argument[1]) + ") called by " +
                       call(builtin_fn::object_get_name, object_index(self)));
    return 0;
}

// scr_camera_bound(left, right): new horizontal limits; -1 without a camera.
GAME_SCRIPT(scr_camera_bound) {
    if (!instance_exists(obj_ctrl_camera)) return -1;
    global[var::left_bound] = real(argument[0]);
    global[var::right_bound] = real(argument[1]);
    return 0;
}

// scr_view_vars(): xview, yview = view 0's corner, plus the legacy renderer's offsets.
GAME_SCRIPT(scr_view_vars) {
    const bool offsets = !(global[var::use_new_renderer] > 0.5);
    global[var::xview] = view_xview(0) + (offsets ? ScriptValue(global[var::x_o]) : ScriptValue(0.0));
    global[var::yview] = view_yview(0) + (offsets ? ScriptValue(global[var::y_o]) : ScriptValue(0.0));
    return 0;
}

// scr_3D(): size, depth and fade from the caller's height z.
GAME_SCRIPT(scr_3D) {
    const ScriptValue z = self[var::z];
    image_xscale(self) = z / 512.0 * 4.0;
    image_yscale(self) = z / 512.0 * 4.0;
    depth(self) = 128.0 - z;
    if (z > 256.0) image_alpha(self) = call(builtin_fn::max, 0, 1.0 - (z - 256.0) / 256.0);
    return 0;
}
