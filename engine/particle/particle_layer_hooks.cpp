/*
 * Forwards the particle systems' requests about layers and elements through the function table in
 * the shared particle record, and answers by itself when an entry is null. The answer for a
 * missing element is then -1, which the systems store as having no element.
 */
#include "engine/particle/particle_layer_hooks.h"

#include "engine/particle/particle_state.h"

ParticleLayerHooks& particle_layer_hooks() {
    return g_particle.layer_hooks;
}

TargetLayer particle_find_target_layer(int32_t layer_id, int32_t* depth) {
    // With no entry the depth is left unwritten, so the caller sets it beforehand.
    if (g_particle.layer_hooks.find_target_layer == nullptr) return TargetLayer::kNoRoom;
    return g_particle.layer_hooks.find_target_layer(layer_id, depth);
}

int32_t particle_add_on_layer(int32_t system, int32_t layer_id) {
    if (g_particle.layer_hooks.add_on_layer == nullptr) return -1;
    return g_particle.layer_hooks.add_on_layer(system, layer_id);
}

int32_t particle_add_at_depth(int32_t system, int32_t depth) {
    if (g_particle.layer_hooks.add_at_depth == nullptr) return -1;
    return g_particle.layer_hooks.add_at_depth(system, depth);
}

void particle_remove_element(int32_t element) {
    if (g_particle.layer_hooks.remove != nullptr) g_particle.layer_hooks.remove(element);
}

bool particle_layer_argument(ScriptValue* value, int32_t* layer_id) {
    return g_particle.layer_hooks.layer_argument != nullptr &&
           g_particle.layer_hooks.layer_argument(value, layer_id);
}
