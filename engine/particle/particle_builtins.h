#pragma once
// The particle built-ins (types, systems, particles, emitters, effects) and the particle actions of
// the action library.

// The script-facing part_* and effect_* names.
void register_particle_functions();
// The action library's particle actions and action_effect; empties the action particle slots.
void register_particle_action_functions();
