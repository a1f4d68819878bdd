#include "engine/particle/particle_state.h"

constinit ParticleState g_particle;

void particle_state_reset() {
    const ParticleLayerHooks layer_hooks = g_particle.layer_hooks;
    g_particle = ParticleState{};
    g_particle.layer_hooks = layer_hooks;
}
