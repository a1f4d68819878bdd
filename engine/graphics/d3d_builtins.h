#pragma once
// The "3D.." group of built-ins: the d3d_ set (older game data only), matrices, GPU state, lights.

#include "engine/code/builtin_registrar.h"
#include "engine/code/function_table.h"

// Registers the group: the d3d_ names only for the legacy room model, the matrix stack, gpu_ and
// draw_light_ names only for the layer model (which also makes the drawing colour opaque white
// and the matrix stack's base the identity).
void register_3d_functions(const BuiltinContext& builtins);
