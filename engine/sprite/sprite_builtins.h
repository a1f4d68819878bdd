#pragma once
// The sprite built-ins of the resource group: queries, creation from files, the screen and
// surfaces, copies, PNG saving, masks and boxes, texture prefetch and flush.

#include "engine/code/builtin_registrar.h"

void register_sprite_functions(const BuiltinContext& builtins);
