#pragma once
// Every mutable variable of the particle area, in one record with one reset.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particle/particle_layer_hook_table.h"
#include "engine/particle/particle_types.h"

struct TexturePageEntry;

constexpr int32_t kParticleShapeCount = 14;
constexpr int kParticleEffectTypes = 35;
constexpr int kParticleActionSlots = 16;

// The system and types the effect functions create on first use.
struct ParticleEffectState {
    int32_t below = -1, above = -1;
    bool types_made = false;
    int32_t types[kParticleEffectTypes] = {};
};

// The system, types and emitters of the action library's particle actions.
struct ParticleActionState {
    int32_t system = -1;
    int32_t types[kParticleActionSlots] = {};
    int32_t emitters[kParticleActionSlots] = {};
};

struct ParticleState {
    std::vector<std::unique_ptr<CParticleType>> types;
    std::vector<std::unique_ptr<CParticleSystem>> systems;
    TexturePageEntry* shape_images[kParticleShapeCount] = {};
    // Called after each system drawn by Particle_SystemsDrawAtDepth (tests watch the order); may be null.
    void (*system_drawn)(int32_t system) = nullptr;
    ParticleEffectState effects;
    ParticleActionState actions;
    // Filled at start-up; the reset keeps it.
    ParticleLayerHooks layer_hooks;
};
extern ParticleState g_particle;
