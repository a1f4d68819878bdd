#pragma once
// The gpu_ built-ins: the render-state cache's blending, depth, fog, culling, colour mask, alpha
// test and per-stage sampling states by name, the state stack, and the whole state as a ds_map.

#include "engine/code/builtin_registrar.h"

void register_gpu_state_functions(const BuiltinContext& builtins);
