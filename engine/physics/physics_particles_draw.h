#pragma once
// Drawing a world's liquid particles as one sprite frame each, straight into the vertex batch:
// with each particle's own colour, or scaled, turned and in one colour for all.

#include <cstdint>

class PhysicsParticleSystem;

struct ParticleDrawStyle {
    float xscale = 1, yscale = 1;
    float angle = 0;  // radians
    int32_t colour = 0xFFFFFF;
    float alpha = 1;
};

// A particle is drawn when its flags word is 0 or shares a bit with the mask, and when category
// is 0 or its own. A missing sprite, a sprite without frames or a frame without a texture draws
// nothing.
void physics_particles_draw(const PhysicsParticleSystem& particles, float scale, uint32_t mask,
                            int32_t category, int32_t sprite, int32_t subimage);
void physics_particles_draw_ext(const PhysicsParticleSystem& particles, float scale, uint32_t mask,
                                int32_t category, int32_t sprite, int32_t subimage,
                                const ParticleDrawStyle& style);
