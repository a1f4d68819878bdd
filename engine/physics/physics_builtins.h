#pragma once
// The physics built-ins: worlds, fixtures, bodies and joints, in pixels and degrees at the script's
// side. A missing room, world, body, fixture or joint is reported (not fatal) and the built-in
// gives its default result.

#include "engine/code/builtin_registrar.h"

void register_physics_functions(const BuiltinContext& builtins);
