#pragma once
// The liquid-particle built-ins of a room's physics world: particles, groups from a pending
// definition and shape, region deletes, flags, group queries, data export into buffers and
// drawing, in pixels and degrees at the script's side. Without a world each reports its text and
// gives its default result.

#include "engine/code/builtin_registrar.h"

void register_physics_particle_functions(const BuiltinContext& builtins);
