/*
 * Declares the script-callable camera and view routines together with the one function that
 * registers them. The routines share the signature given by the macro and report through their
 * result argument, where -1 stands for failure or for nothing to return. Ordinary engine code can
 * use the camera functions directly instead.
 */
#pragma once
// The camera and view built-ins: cameras by id (create, destroy, apply, matrices, view rectangle,
// follow settings, scripts) and the function forms of the view variables. Registered as one group,
// first in the function table.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(camera_create);
BUILTIN_ROUTINE(camera_create_view);
BUILTIN_ROUTINE(camera_destroy);
BUILTIN_ROUTINE(camera_apply);
BUILTIN_ROUTINE(camera_get_active);
BUILTIN_ROUTINE(camera_get_default);
BUILTIN_ROUTINE(camera_set_default);
BUILTIN_ROUTINE(camera_set_view_mat);
BUILTIN_ROUTINE(camera_set_proj_mat);
BUILTIN_ROUTINE(camera_set_update_script);
BUILTIN_ROUTINE(camera_set_begin_script);
BUILTIN_ROUTINE(camera_set_end_script);
BUILTIN_ROUTINE(camera_set_view_pos);
BUILTIN_ROUTINE(camera_set_view_size);
BUILTIN_ROUTINE(camera_set_view_speed);
BUILTIN_ROUTINE(camera_set_view_border);
BUILTIN_ROUTINE(camera_set_view_angle);
BUILTIN_ROUTINE(camera_set_view_target);
BUILTIN_ROUTINE(camera_get_view_mat);
BUILTIN_ROUTINE(camera_get_proj_mat);
BUILTIN_ROUTINE(camera_get_update_script);
BUILTIN_ROUTINE(camera_get_begin_script);
BUILTIN_ROUTINE(camera_get_end_script);
BUILTIN_ROUTINE(camera_get_view_x);
BUILTIN_ROUTINE(camera_get_view_y);
BUILTIN_ROUTINE(camera_get_view_width);
BUILTIN_ROUTINE(camera_get_view_height);
BUILTIN_ROUTINE(camera_get_view_speed_x);
BUILTIN_ROUTINE(camera_get_view_speed_y);
BUILTIN_ROUTINE(camera_get_view_border_x);
BUILTIN_ROUTINE(camera_get_view_border_y);
BUILTIN_ROUTINE(camera_get_view_angle);
BUILTIN_ROUTINE(camera_get_view_target);
// The view functions take a view index as their first argument, not a camera id.
BUILTIN_ROUTINE(view_get_camera);
BUILTIN_ROUTINE(view_get_visible);
BUILTIN_ROUTINE(view_get_xport);
BUILTIN_ROUTINE(view_get_yport);
BUILTIN_ROUTINE(view_get_wport);
BUILTIN_ROUTINE(view_get_hport);
BUILTIN_ROUTINE(view_get_surface_id);
BUILTIN_ROUTINE(view_set_camera);
BUILTIN_ROUTINE(view_set_visible);
BUILTIN_ROUTINE(view_set_xport);
BUILTIN_ROUTINE(view_set_yport);
BUILTIN_ROUTINE(view_set_wport);
BUILTIN_ROUTINE(view_set_hport);
BUILTIN_ROUTINE(view_set_surface_id);

struct BuiltinContext;
// Call this to make the routines known under their script names. The table in its body sets the
// function indices, so reordering the declarations above has no effect on them, while reordering
// that table does.
void register_camera_functions(const BuiltinContext& builtins);
