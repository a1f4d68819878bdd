#pragma once
// The 22 gesture setting built-ins.

#include "engine/code/builtin_registrar.h"

void register_gesture_functions(const BuiltinContext& builtins);
