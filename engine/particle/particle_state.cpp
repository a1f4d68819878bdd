/*
 * Gives the shared particle record its storage, initialised before dynamic initialisers run.
 */
#include "engine/particle/particle_state.h"

constinit ParticleState g_particle;
