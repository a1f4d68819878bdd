#pragma once
// Particle types, particles, emitters and systems as the tables hold them.

#include <cstdint>
#include <vector>

struct CParticleType {
    int32_t sprite = -1;
    bool animate = true, stretch = false, random_start = false;
    int32_t shape = 0;
    float size_min = 1, size_max = 1, size_increment = 0, size_wiggle = 0;
    float xscale = 1, yscale = 1;
    int32_t life_min = 100, life_max = 100;
    int32_t death_type = 0, death_number = 0, step_type = 0, step_number = 0;
    float speed_min = 0, speed_max = 0, speed_increment = 0, speed_wiggle = 0;
    float direction_min = 0, direction_max = 0, direction_increment = 0, direction_wiggle = 0;
    float gravity_amount = 0, gravity_direction = 270;
    float orientation_min = 0, orientation_max = 0, orientation_increment = 0, orientation_wiggle = 0;
    bool orientation_relative = false;
    int32_t colour_mode = 0;
    int32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    bool additive = false;
};

struct CParticle {
    int32_t type = 0, age = 0, life = 0;
    float x = 0, y = 0, xprevious = 0, yprevious = 0;
    float speed = 0, direction = 0, angle = 0;
    uint32_t colour = 0;
    float alpha = 0, size = 0;
    int32_t start_frame = 0, seed = 0;
    bool alive = false;
};

struct CParticleEmitter {
    bool in_use = false;
    int32_t stream_number = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int32_t distribution = 0, shape = 0, type = 0;
};

// A system holds at most this many live particles; creations beyond it are dropped, so types that
// spawn each other cannot grow a system without bound.
constexpr int32_t kMaxParticlesPerSystem = 100000;

struct CParticleSystem {
    std::vector<CParticle> particles;  // the live particles, oldest first
    std::vector<CParticleEmitter> emitters;
    bool old_to_new = true;
    float depth = 0;
    float x = 0, y = 0;
    bool automatic_update = true;
    bool automatic_draw = true;
    // The layer room model's placement: the element showing the system and the layer asked for
    // (-1 for none; 0 in the legacy model, which never places systems).
    int32_t element_id = 0, layer_id = 0;
    bool destroy_at_room_end = false;
};
