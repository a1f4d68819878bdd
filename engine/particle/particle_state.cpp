#include "engine/particle/particle_state.h"

constinit ParticleState g_particle;

void particle_state_reset() {
    g_particle = ParticleState{};
}
