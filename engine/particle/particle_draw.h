#pragma once
// Drawing particle systems, and the depth queries through which the legacy room drawing merges
// the automatically drawn systems with instances and tiles.

#include <cstdint>

constexpr float kNoParticleDepth = -1e9f;

// Draws one system's particles in its drawing order; nothing for a missing system.
void part_system_drawit_direct(int32_t system);
// The drawer of a system's layer element: the system when it exists and draws automatically.
void Particle_SystemDrawIfAuto(int32_t system);
// Draws the particles from index to end (exclusive) by step.
void ParticleSystem_DrawRange(int32_t system, int32_t index, int32_t end, int32_t step);
// The largest depth of an automatically drawn system, or kNoParticleDepth.
float Particle_SystemsMaxDepth();
// The largest such depth strictly below the given one, or kNoParticleDepth.
float Particle_SystemsDepthBelow(float depth);
// Draws, in index order, every automatically drawn system within 0.01 of the depth.
void Particle_SystemsDrawAtDepth(float depth);
// Called after each system Particle_SystemsDrawAtDepth draws (null for none).
void particle_set_system_drawn_hook(void (*drawn)(int32_t system));
// The game data's replacement shape images, looked up once the embedded images are read.
void Particle_BindShapeImages();
// The runner's own shape images as textures (start-up, once the device exists).
void Particle_CreateShapeTextures();
