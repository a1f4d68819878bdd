#pragma once
// The path built-ins of the "Resource.." group: queries, point edits and transformations of the
// path resources.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(path_exists);
BUILTIN_ROUTINE(path_get_name);
BUILTIN_ROUTINE(path_get_length);
BUILTIN_ROUTINE(path_get_time);
BUILTIN_ROUTINE(path_get_kind);
BUILTIN_ROUTINE(path_get_closed);
BUILTIN_ROUTINE(path_get_precision);
BUILTIN_ROUTINE(path_get_number);
BUILTIN_ROUTINE(path_get_point_x);
BUILTIN_ROUTINE(path_get_point_y);
BUILTIN_ROUTINE(path_get_point_speed);
BUILTIN_ROUTINE(path_get_x);
BUILTIN_ROUTINE(path_get_y);
BUILTIN_ROUTINE(path_get_speed);
BUILTIN_ROUTINE(path_set_kind);
BUILTIN_ROUTINE(path_set_closed);
BUILTIN_ROUTINE(path_set_precision);
BUILTIN_ROUTINE(path_add);
BUILTIN_ROUTINE(path_duplicate);
BUILTIN_ROUTINE(path_assign);
BUILTIN_ROUTINE(path_append);
BUILTIN_ROUTINE(path_delete);
BUILTIN_ROUTINE(path_add_point);
BUILTIN_ROUTINE(path_insert_point);
BUILTIN_ROUTINE(path_change_point);
BUILTIN_ROUTINE(path_delete_point);
BUILTIN_ROUTINE(path_clear_points);
BUILTIN_ROUTINE(path_reverse);
BUILTIN_ROUTINE(path_mirror);
BUILTIN_ROUTINE(path_flip);
BUILTIN_ROUTINE(path_rotate);
BUILTIN_ROUTINE(path_rescale);
BUILTIN_ROUTINE(path_shift);

struct BuiltinContext;
void register_path_functions(const BuiltinContext& builtins);

BUILTIN_ROUTINE(draw_path);
// The path drawer of the "Graphic.." group, between the shapes and the primitives.
void register_path_draw_functions(const BuiltinContext& builtins);
