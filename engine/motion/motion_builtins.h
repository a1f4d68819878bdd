#pragma once
// The motion and collision built-ins (move_*, place_*, motion_*, distance_to_*, collision_*,
// instance_position, instance_place, position_*, and the motion planners mp_*).

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(distance_to_object);
BUILTIN_ROUTINE(place_meeting);

struct BuiltinContext;
// Adds them to the function table.
void register_motion_functions(const BuiltinContext& builtins);
