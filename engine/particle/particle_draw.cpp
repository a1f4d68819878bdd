#include "engine/particle/particle_draw.h"

#include <cmath>

#include "engine/graphics/render_state_cache.h"
#include "engine/particle/particle_system.h"

void (*g_particle_system_drawn)(int32_t system) = nullptr;

void part_system_drawit_direct(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    if (s->old_to_new)
        ParticleSystem_DrawRange(system, 0, s->particle_count, 1);
    else
        ParticleSystem_DrawRange(system, s->particle_count - 1, -1, -1);
}

void ParticleSystem_DrawRange(int32_t system, int32_t index, int32_t end, int32_t step) {
    // The systems keep no particles yet: the walk has nothing to draw.
    (void)system;
    (void)index;
    (void)end;
    (void)step;
    blend_mode_set_preset(0);
}

float Particle_SystemsMaxDepth() {
    float best = kNoParticleDepth;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automatic_draw && s->depth > best) best = s->depth;
    }
    return best;
}

float Particle_SystemsDepthBelow(float depth) {
    float best = kNoParticleDepth;
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automatic_draw && s->depth < depth && s->depth > best) best = s->depth;
    }
    return best;
}

void Particle_SystemsDrawAtDepth(float depth) {
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s == nullptr || !s->automatic_draw || std::fabs(s->depth - depth) >= 0.01f) continue;
        part_system_drawit_direct(i);
        if (g_particle_system_drawn != nullptr) g_particle_system_drawn(i);
    }
}
