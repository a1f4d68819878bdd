#pragma once
// The font built-ins of the resource group.

#include "engine/code/builtin_registrar.h"

void register_font_functions(const BuiltinContext& builtins);
