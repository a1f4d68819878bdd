#pragma once
// The particle built-ins (types, systems, particles, emitters, effects) and the particle actions of
// the action library.

struct BuiltinContext;
// The script-facing part_* and effect_* names.
void register_particle_functions(const BuiltinContext& builtins);
// The action library's particle actions and action_effect; empties the action particle slots.
void register_particle_action_functions(const BuiltinContext& builtins);
