#pragma once
// What the particle systems ask of the room's layers in the layer room model: their elements in the
// room in play and the layers the layer built-ins name. The room area fills the table at
// start-up; without an entry no room and no layer is found and nothing is placed.

#include <cstdint>

#include "engine/particle/particle_layer_hook_table.h"

// The table, kept in the particle record.
ParticleLayerHooks& particle_layer_hooks();

// The calls through the table, with the answer of a missing entry.
TargetLayer particle_find_target_layer(int32_t layer_id, int32_t* depth);
int32_t particle_add_on_layer(int32_t system, int32_t layer_id);
int32_t particle_add_at_depth(int32_t system, int32_t depth);
void particle_remove_element(int32_t element);
bool particle_layer_argument(ScriptValue* value, int32_t* layer_id);
