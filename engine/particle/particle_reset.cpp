#include "engine/particle/particle_reset.h"

#include "engine/particle/particle_state.h"
#include "engine/particle/particle_system.h"

constinit ParticleState g_particle;

void particle_state_reset() {
    // The particle types and systems with their particles.
    Particle_Init();
    const ParticleLayerHooks layer_hooks = g_particle.layer_hooks;
    g_particle = ParticleState{};
    g_particle.layer_hooks = layer_hooks;
}
