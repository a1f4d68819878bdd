#pragma once
// The light built-ins: the d3d_light_ names of the legacy room model and the draw_light_ names of
// the layer model, over the same routines.

#include "engine/code/builtin_registrar.h"

void register_d3d_light_functions(const BuiltinContext& builtins);
void register_draw_light_functions(const BuiltinContext& builtins);
