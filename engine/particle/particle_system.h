#pragma once
// Particle types, systems and emitters: the tables scripts address by index, the creation of
// particles, bursts and streams, and the update step that ages, moves and recolours them.
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/particle/particle_types.h"

// Types.
int32_t part_type_create_direct();
void part_type_destroy_direct(int32_t type);
bool part_type_exists_direct(int32_t type);
void part_type_clear_direct(int32_t type);
void part_type_shape_direct(int32_t type, int32_t shape);
void part_type_sprite_direct(int32_t type, int32_t sprite, bool animate, bool stretch, bool random);
void part_type_size_direct(int32_t type, float min, float max, float increment, float wiggle);
void part_type_scale_direct(int32_t type, float xscale, float yscale);
void part_type_life_direct(int32_t type, int32_t min, int32_t max);
void part_type_step_direct(int32_t type, int32_t number, int32_t step_type);
void part_type_death_direct(int32_t type, int32_t number, int32_t death_type);
void part_type_speed_direct(int32_t type, float min, float max, float increment, float wiggle);
void part_type_direction_direct(int32_t type, float min, float max, float increment, float wiggle);
void part_type_orientation_direct(int32_t type, float min, float max, float increment, float wiggle,
                                  bool relative);
void part_type_gravity_direct(int32_t type, float amount, float direction);
void part_type_colour1_direct(int32_t type, int32_t c1);
void part_type_colour2_direct(int32_t type, int32_t c1, int32_t c2);
void part_type_colour3_direct(int32_t type, int32_t c1, int32_t c2, int32_t c3);
void part_type_colour_mix_direct(int32_t type, int32_t c1, int32_t c2);
void part_type_colour_rgb_direct(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax,
                                 int32_t bmin, int32_t bmax);
void part_type_colour_hsv_direct(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax,
                                 int32_t vmin, int32_t vmax);
void part_type_alpha1_direct(int32_t type, float a);
void part_type_alpha2_direct(int32_t type, float a1, float a2);
void part_type_alpha3_direct(int32_t type, float a1, float a2, float a3);
void part_type_blend_direct(int32_t type, bool additive);
CParticleType* ParticleType_Get(int32_t type);
// Frees every type; the effects make theirs again on their next use.
void ParticleType_FreeAll();

// Systems. In the layer room model a system is shown by an element: on the layer named (-1: at
// depth 0 of the room in play), destroyed at room end unless persistent. -1 when the layer is not
// found.
int32_t part_system_create_direct(int32_t layer_id = -1, bool persistent = true);
bool part_system_exists_direct(int32_t system);
void part_system_destroy_direct(int32_t system);
void part_system_destroy_all_direct();
void part_system_clear_direct(int32_t system);
void part_system_depth_direct(int32_t system, float depth);
// Moves the system's element onto the layer (layer room model; the legacy model does nothing).
void part_system_layer_direct(int32_t system, int32_t layer_id);
// The layer id asked for; -1 for none or no such system.
int32_t part_system_get_layer_direct(int32_t system);
// Room start and end in the layer room model: every system back onto its layer (or at its depth),
// and every system off its layer with those not persistent destroyed. Replacing places every system
// anew (a loaded game's rooms hold none of the old elements).
void Particle_SystemsAttachToLayers(bool replace_elements = false);
void Particle_SystemsRoomEnd();
void part_system_position_direct(int32_t system, float x, float y);
void part_system_automatic_update_direct(int32_t system, bool on);
void part_system_automatic_draw_direct(int32_t system, bool on);
void part_system_draw_order_direct(int32_t system, bool old_to_new);
// One update step: ageing and spawning, motion, looks, streams.
void part_system_update_direct(int32_t system);
// The frame step's pass: every automatically updated system in index order.
void ParticleSystem_UpdateAll();
int32_t ParticleSystem_Count();  // slots of the table (some may be empty)
CParticleSystem* ParticleSystem_Get(int32_t system);

// Particles and emitters.
void part_particles_create_direct(int32_t system, float x, float y, int32_t type, int32_t number);
void part_particles_create_colour_direct(int32_t system, float x, float y, int32_t type, int32_t colour,
                                         int32_t number);
void part_particles_clear_direct(int32_t system);
int32_t part_particles_count_direct(int32_t system);
int32_t part_emitter_create_direct(int32_t system);
void part_emitter_destroy_direct(int32_t system, int32_t emitter);
void part_emitter_destroy_all_direct(int32_t system);
bool part_emitter_exists_direct(int32_t system, int32_t emitter);
void part_emitter_clear_direct(int32_t system, int32_t emitter);
void part_emitter_region_direct(int32_t system, int32_t emitter, float xmin, float xmax, float ymin,
                                float ymax, int32_t shape, int32_t distribution);
void part_emitter_burst_direct(int32_t system, int32_t emitter, int32_t type, int32_t number);
void part_emitter_stream_direct(int32_t system, int32_t emitter, int32_t type, int32_t number);

// Both tables emptied (start-up and shut-down).
void Particle_Init();

// Helpers of the update, open for checks.
float Particle_RandomInRange(float min, float max, int32_t distribution);
void Particle_VectorToDirection(float vx, float vy, float* direction, float* speed);
// The triangle wave of the wiggles: w - 1 up to 2, then 3 - w.
inline float Particle_Triangle(float w) {
    return w <= 2 ? w - 1 : 3 - w;
}
