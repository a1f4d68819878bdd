#pragma once
// The background built-ins of the resource group.

#include "engine/code/builtin_registrar.h"

void register_background_functions(const BuiltinContext& builtins);
