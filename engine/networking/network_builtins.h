#pragma once
// The fifteen network built-ins, in their registration order.

#include "engine/code/builtin_registrar.h"

// Also empties the socket table and installs the frame's networking pass.
void register_network_functions(const BuiltinContext& builtins);
