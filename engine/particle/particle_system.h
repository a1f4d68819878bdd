#pragma once
// Particle systems as far as the room drawing needs them: a table of systems with their drawing
// depth, automatic-draw flag and drawing order. Particles themselves are not kept yet.

#include <cstdint>

struct CParticleSystem {
    float depth = 0;
    bool automatic_draw = true;
    bool old_to_new = true;
    int32_t particle_count = 0;
};

int32_t part_system_create_direct();
bool part_system_exists_direct(int32_t system);
void part_system_destroy_direct(int32_t system);
void part_system_destroy_all_direct();
void part_system_depth_direct(int32_t system, float depth);
void part_system_automatic_draw_direct(int32_t system, bool on);
void part_system_draw_order_direct(int32_t system, bool old_to_new);

// Slots of the table (some may be empty).
int32_t ParticleSystem_Count();
CParticleSystem* ParticleSystem_Get(int32_t system);
