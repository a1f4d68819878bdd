#pragma once
// Point and rectangle tests against rectangles, circles and triangles, in single precision
// ("Game.." group).

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_common.h"

// 1 when the point lies in the triangle (edges P1-P2 and P1-P3 inside, P2-P3 outside), else 0.
int point_in_triangle_direct(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);

BUILTIN_ROUTINE(point_in_rectangle);
BUILTIN_ROUTINE(point_in_circle);
BUILTIN_ROUTINE(point_in_triangle);
BUILTIN_ROUTINE(rectangle_in_rectangle);
BUILTIN_ROUTINE(rectangle_in_triangle);
BUILTIN_ROUTINE(rectangle_in_circle);

// The six tests, last of the "Game.." group, flag 1.
void register_geometry_functions(const BuiltinContext& builtins);
