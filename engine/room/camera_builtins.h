#pragma once
// The camera and view built-ins: cameras by id (create, destroy, apply, matrices, view rectangle,
// follow settings, scripts) and the function forms of the view variables. Registered as one group,
// first in the function table.

#include "engine/code/function_common.h"

#define CAMERA_BUILTINS(X)      \
    X(camera_create)            \
    X(camera_create_view)       \
    X(camera_destroy)           \
    X(camera_apply)             \
    X(camera_get_active)        \
    X(camera_get_default)       \
    X(camera_set_default)       \
    X(camera_set_view_mat)      \
    X(camera_set_proj_mat)      \
    X(camera_set_update_script) \
    X(camera_set_begin_script)  \
    X(camera_set_end_script)    \
    X(camera_set_view_pos)      \
    X(camera_set_view_size)     \
    X(camera_set_view_speed)    \
    X(camera_set_view_border)   \
    X(camera_set_view_angle)    \
    X(camera_set_view_target)   \
    X(camera_get_view_mat)      \
    X(camera_get_proj_mat)      \
    X(camera_get_update_script) \
    X(camera_get_begin_script)  \
    X(camera_get_end_script)    \
    X(camera_get_view_x)        \
    X(camera_get_view_y)        \
    X(camera_get_view_width)    \
    X(camera_get_view_height)   \
    X(camera_get_view_speed_x)  \
    X(camera_get_view_speed_y)  \
    X(camera_get_view_border_x) \
    X(camera_get_view_border_y) \
    X(camera_get_view_angle)    \
    X(camera_get_view_target)   \
    X(view_get_camera)          \
    X(view_get_visible)         \
    X(view_get_xport)           \
    X(view_get_yport)           \
    X(view_get_wport)           \
    X(view_get_hport)           \
    X(view_get_surface_id)      \
    X(view_set_camera)          \
    X(view_set_visible)         \
    X(view_set_xport)           \
    X(view_set_yport)           \
    X(view_set_wport)           \
    X(view_set_hport)           \
    X(view_set_surface_id)

#define DECLARE_CAMERA_BUILTIN(name) BUILTIN_ROUTINE(name);
CAMERA_BUILTINS(DECLARE_CAMERA_BUILTIN)
#undef DECLARE_CAMERA_BUILTIN

struct BuiltinContext;
void register_camera_functions(const BuiltinContext& builtins);
