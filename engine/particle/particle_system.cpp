#include "engine/particle/particle_system.h"

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<CParticleSystem>> g_systems;
}  // namespace

int32_t part_system_create_direct() {
    for (size_t i = 0; i < g_systems.size(); ++i)
        if (!g_systems[i]) {
            g_systems[i] = std::make_unique<CParticleSystem>();
            return int32_t(i);
        }
    g_systems.push_back(std::make_unique<CParticleSystem>());
    return int32_t(g_systems.size()) - 1;
}

bool part_system_exists_direct(int32_t system) {
    return ParticleSystem_Get(system) != nullptr;
}

void part_system_destroy_direct(int32_t system) {
    if (part_system_exists_direct(system)) g_systems[size_t(system)].reset();
}

void part_system_destroy_all_direct() {
    g_systems.clear();
}

void part_system_depth_direct(int32_t system, float depth) {
    if (CParticleSystem* s = ParticleSystem_Get(system)) s->depth = depth;
}

void part_system_automatic_draw_direct(int32_t system, bool on) {
    if (CParticleSystem* s = ParticleSystem_Get(system)) s->automatic_draw = on;
}

void part_system_draw_order_direct(int32_t system, bool old_to_new) {
    if (CParticleSystem* s = ParticleSystem_Get(system)) s->old_to_new = old_to_new;
}

int32_t ParticleSystem_Count() {
    return int32_t(g_systems.size());
}

CParticleSystem* ParticleSystem_Get(int32_t system) {
    return system >= 0 && size_t(system) < g_systems.size() ? g_systems[size_t(system)].get() : nullptr;
}
