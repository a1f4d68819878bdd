#pragma once
// Point and rectangle tests against rectangles, circles and triangles, in single precision
// ("Game.." group).

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_common.h"

BUILTIN_ROUTINE(point_in_rectangle);
BUILTIN_ROUTINE(point_in_circle);
BUILTIN_ROUTINE(point_in_triangle);
BUILTIN_ROUTINE(rectangle_in_rectangle);
BUILTIN_ROUTINE(rectangle_in_triangle);
BUILTIN_ROUTINE(rectangle_in_circle);

// The six tests, flag 1; the "Game.." group lists them after its instance, room and game members.
void register_geometry_functions(const BuiltinContext& builtins);
