#pragma once
// The engine's own tables of built-ins, as the game sees them at run time.

#include "tools/packer/builtin_check.h"

// Registers the engine's built-in functions and variables, quietly, and returns their names.
EngineBuiltins EngineBuiltinNames(bool layerMode);
