#pragma once
// The display and window built-ins of the graphic group: the monitor's mode, the device's reset
// settings, vertex-buffer and synchronisation methods, and the game window.

#include "engine/code/builtin_registrar.h"

void register_display_functions(const BuiltinContext& builtins);
