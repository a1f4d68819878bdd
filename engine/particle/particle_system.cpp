/*
 * Holds the particle types and systems in two tables of slots, addressed by index, and runs the
 * simulation. The setters only store values in a type, system or emitter; particles read their
 * type again at each step, so a changed type also affects particles already flying. New particles
 * pass through create_particles and Setup, whether they come from a direct call, a burst, a stream
 * or another particle. One update ages and spawns, moves, refreshes size, colour and alpha, and
 * then runs the emitter streams. Under the layer model a system also owns an element in the room
 * in play, which has to be removed before its index is lost.
 */
#include "engine/particle/particle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/profile_marker.h"
#include "engine/base/random_generator.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/graphics/colour.h"
#include "engine/object/room_in_play.h"
#include "engine/particle/particle_effects.h"
#include "engine/particle/particle_layer_hooks.h"
#include "engine/particle/particle_state.h"

namespace {

constexpr float kOneSixth = 0.16666667f;
constexpr float kPi = 3.1415927f;
constexpr float kRadians = kPi / 180.0f;

bool LayerModel() {
    return GameHeader().layer_mode;
}

// The system's element leaves the room in play (its dynamic layer too when left empty).
void remove_element(CParticleSystem& s) {
    if (s.element_id != -1) particle_remove_element(s.element_id);
    // Resetting the index makes a second call harmless and marks the system for
    // Particle_SystemsAttachToLayers.
    s.element_id = -1;
}

// A new element for the system on the layer when the room in play has it, else at its depth.
void place_element(int32_t system, CParticleSystem& s) {
    // The old index is dropped here without the element being removed, so part_system_depth_direct
    // calls remove_element first.
    s.element_id = -1;
    // With no room the index stays -1, and a later Particle_SystemsAttachToLayers can place the
    // system.
    if (room_in_play() == nullptr) return;
    if (s.layer_id != -1) s.element_id = particle_add_on_layer(system, s.layer_id);
    if (s.element_id == -1) s.element_id = particle_add_at_depth(system, int32_t(s.depth));
}

float unit_draw() {
    return float(Random_Real(1));
}

// Fills the first empty slot before growing the table, so the index of a destroyed object can come
// to mean a new one. With slots used, empty, used the answer is 1.
template <typename T>
int32_t take_slot(std::vector<std::unique_ptr<T>>& table) {
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i]) {
            table[i] = std::make_unique<T>();
            return int32_t(i);
        }
    table.push_back(std::make_unique<T>());
    return int32_t(table.size()) - 1;
}

// Accepts a null system, so callers can pass the result of ParticleSystem_Get directly. The
// pointer leads into the vector and is lost when the emitters grow or are freed.
CParticleEmitter* emitter_in_use(CParticleSystem* s, int32_t emitter) {
    if (s == nullptr || emitter < 0 || size_t(emitter) >= s->emitters.size()) return nullptr;
    CParticleEmitter& e = s->emitters[size_t(emitter)];
    return e.in_use ? &e : nullptr;
}

// One in |n| when n is negative; n itself otherwise.
int32_t spawn_count(int32_t n) {
    if (n >= 0) return n;
    // For n = -4 the draw is scaled by 4 and cut to a whole number, so a draw below 0.25 gives 1.
    // Negating in 64 bits keeps the lowest int32_t from overflowing.
    return int32_t(unit_draw() * float(-int64_t(n))) == 0 ? 1 : 0;
}

// Reads the bounds at first and first + 1. The fraction is cut and the low eight bits are kept, so
// bounds of 300 and 300 give 44, not 255.
uint8_t channel_in_range(const CParticleType& t, int first) {
    return uint8_t(int32_t(Particle_RandomInRange(float(t.colour[first]), float(t.colour[first + 1]), 0)) &
                   0xFF);
}

// Only modes 1 and 2 change with age. The others choose a colour while the age is 0 and then leave
// it alone, which is also why a colour set after creation lasts in those modes.
void update_colour(const CParticleType& t, CParticle& p) {
    const uint32_t c1 = uint32_t(t.colour[0]), c2 = uint32_t(t.colour[1]), c3 = uint32_t(t.colour[2]);
    if (p.age > 0 && p.life > 0) {
        if (t.colour_mode == 1) {
            double f = double(p.age) / double(p.life);
            if (f > 1) f = 1;
            p.colour = merge_colour_direct(c1, c2, f);
        } else if (t.colour_mode == 2) {
            // The life is split in two halves. With a life of 40, age 10 gives 0.5 between the
            // first two colours, age 20 gives the second, and age 30 gives 0.5 between the last
            // two.
            const double f = 2.0 * p.age / p.life;
            if (f > 2)
                p.colour = merge_colour_direct(c2, c3, 1);
            else if (f >= 1)
                p.colour = merge_colour_direct(c2, c3, f - 1);
            else
                p.colour = merge_colour_direct(c1, c2, f);
        }
        return;
    }
    switch (t.colour_mode) {
        case 3: {
            const uint32_t r = channel_in_range(t, 0), g = channel_in_range(t, 2), b = channel_in_range(t, 4);
            // Red sits in the low byte: 1, 2 and 3 give 1 + 512 + 196608 = 197121.
            p.colour = r + g * 256 + b * 65536;
            break;
        }
        case 4: {
            ByteTriplet hsv;
            hsv.b[0] = channel_in_range(t, 0);
            hsv.b[1] = channel_in_range(t, 2);
            hsv.b[2] = channel_in_range(t, 4);
            p.colour = make_colour_hsv_direct(hsv);
            break;
        }
        case 5:
            p.colour = merge_colour_direct(c1, c2, Random_Real(1));
            break;
        default:
            p.colour = c1;
            break;
    }
}

// The order of the draws matters: moving one changes which random number each property gets. An
// empty range takes no draw at all.
void Setup(float x, float y, int32_t type, const CParticleType& t, CParticle& p) {
    p = CParticle{};
    p.alive = true;
    p.type = type;
    p.x = p.xprevious = x;
    p.y = p.yprevious = y;
    p.speed = Particle_RandomInRange(t.speed_min, t.speed_max, 0);
    p.direction = Particle_RandomInRange(t.direction_min, t.direction_max, 0);
    p.angle = Particle_RandomInRange(t.orientation_min, t.orientation_max, 0);
    p.life = int32_t(Particle_RandomInRange(float(t.life_min), float(t.life_max), 0));
    p.age = 0;
    // Needs life and age set already, since update_colour picks its branch by them.
    update_colour(t, p);
    p.alpha = t.alpha1;
    p.size = Particle_RandomInRange(t.size_min, t.size_max, 0);
    p.start_frame = t.random_start ? int32_t(Random_Int(10000)) : 0;
    // Shifts the phase of the wiggles in Move, so particles of one age need not swing together.
    p.seed = int32_t(Random_Int(100000));
}

// Creates up to number particles; the system's cap drops the rest. Answers how many were made.
int32_t create_particles(CParticleSystem& s, float x, float y, int32_t type, int32_t number) {
    // Looked up once for the whole batch; the loop does not touch the type table, so the pointer
    // holds.
    const CParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        DebugConsole.Output("part_particles_create :: particle type does not exist!");
        return 0;
    }
    int32_t made = 0;
    for (; made < number; ++made) {
        if (s.particles.size() >= size_t(kMaxParticlesPerSystem)) break;
        // Grows by 100 or by half, whichever is more: 0 becomes 100 and 1000 becomes 1500. This
        // can move the array, so references to particles do not survive a call.
        if (s.particles.size() == s.particles.capacity())
            s.particles.reserve(std::max(s.particles.size() + 100, s.particles.size() * 3 / 2));
        s.particles.emplace_back();
        Setup(x, y, type, *t, s.particles.back());
    }
    return made;
}

void age_and_spawn(CParticleSystem& s) {
    // Particles made by deaths and steps here join the array but wait for the next step, so types
    // that make each other cannot keep this pass going.
    const size_t count = s.particles.size();
    for (size_t i = 0; i < count; ++i) {
        CParticle& p = s.particles[i];
        ++p.age;
        const CParticleType* t = ParticleType_Get(p.type);
        // Copied now, because p may dangle once create_particles has moved the array.
        const float x = p.x, y = p.y;
        const int32_t own_type = p.type;
        // Age is raised before this test, so a life of 0 or 1 ends on the first step and a life of
        // 3 on the third.
        if (p.age >= p.life) {
            p.alive = false;
            // A particle whose type was destroyed still ages and dies, but makes nothing.
            if (t != nullptr) {
                const int32_t n = spawn_count(t->death_number);
                // The death type may be the particle's own type, unlike the step type below. Dead
                // particles keep their place until the end of the pass, so they still count
                // towards the cap here.
                if (n > 0) create_particles(s, x, y, t->death_type, n);
            }
        }
        // The creations above may have moved the array.
        if (!s.particles[i].alive || t == nullptr) continue;
        const int32_t n = spawn_count(t->step_number);
        if (n == 0) continue;
        if (t->step_type == own_type)
            ShowRuntimeError("Error: a particle cannot spawn another of the same type", false);
        else
            create_particles(s, x, y, t->step_type, n);
    }
    // Closes the gaps in place and keeps the order, oldest first: dead, B, C becomes B, C.
    // Particles made in this pass are kept too.
    size_t live = 0;
    for (size_t i = 0; i < s.particles.size(); ++i)
        if (s.particles[i].alive) {
            if (live != i) s.particles[live] = s.particles[i];
            ++live;
        }
    s.particles.resize(live);
}

// Also moves the particles just made in age_and_spawn, although their age is still 0. A particle
// without a type stays where it is.
void Move(CParticleSystem& s) {
    for (CParticle& p : s.particles) {
        const CParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        p.xprevious = p.x;
        p.yprevious = p.y;
        p.speed += t->speed_increment;
        if (p.speed < 0) p.speed = 0;
        p.direction += t->direction_increment;
        p.angle += t->orientation_increment;
        // Adds the gravity vector to the motion and writes the sum back, so it builds up over the
        // steps. Y grows downwards, hence the minus signs: speed 2 at 90 degrees with gravity 0.5
        // at 270 gives vy = -2 + 0.5 = -1.5, so about speed 1.5, still at 90.
        if (t->gravity_amount != 0) {
            const float g = t->gravity_amount;
            const float vx =
                p.speed * std::cos(p.direction * kRadians) + g * std::cos(t->gravity_direction * kRadians);
            const float vy =
                -p.speed * std::sin(p.direction * kRadians) - g * std::sin(t->gravity_direction * kRadians);
            // A vector of exactly nothing keeps the direction it had.
            if (vx != 0 || vy != 0)
                Particle_VectorToDirection(vx, vy, &p.direction, &p.speed);
            else
                p.speed = 0;
        }
        // The wiggles go into locals and bend this one step, while the increments above stay in
        // the particle. Direction repeats every 24 steps and speed every 20: age 7 with seed 5
        // gives 22 / 6, about 3.67, as the direction's phase.
        const float d =
            p.direction + t->direction_wiggle * Particle_Triangle(float((p.age + 3 * p.seed) % 24) / 6.0f);
        const float v =
            p.speed + t->speed_wiggle * Particle_Triangle(float((p.age + 4 * p.seed) % 20) / 5.0f);
        p.x += std::cos(d * kRadians) * v;
        p.y -= std::sin(d * kRadians) * v;
    }
}

void update_looks(CParticleSystem& s) {
    for (CParticle& p : s.particles) {
        const CParticleType* t = ParticleType_Get(p.type);
        if (t == nullptr) continue;
        p.size += t->size_increment;
        if (p.size < 0) p.size = 0;
        update_colour(*t, p);
        if (p.life > 0) {
            // Runs from 0 to 2 over the life. With alphas 1, 0.5 and 0 and a life of 40, age 10
            // gives 0.75 and age 30 gives 0.25.
            const float f = 2.0f * float(p.age) / float(p.life);
            p.alpha = f < 1 ? (1 - f) * t->alpha1 + f * t->alpha2 : (2 - f) * t->alpha2 + (f - 1) * t->alpha3;
        } else {
            // Reached by particles made in this same update with no life; older ones were dropped
            // in age_and_spawn.
            p.alpha = t->alpha2;
        }
    }
}

}  // namespace

float Particle_RandomInRange(float min, float max, int32_t distribution) {
    const float range = max - min;
    // An empty or reversed range gives min and uses up no random number.
    if (range <= 0) return min;
    if (distribution == 1 || distribution == 2) {
        float x;
        for (;;) {
            // Draws x between -3 and 3 and keeps it with the chance exp(-x * x / 2), which gives a
            // bell curve cut off at both ends: x = 2 is kept about 13.5% of the time.
            x = (unit_draw() - 0.5f) * 6.0f;
            if (unit_draw() < std::exp(-0.5f * x * x)) break;
        }
        // The peak lands in the middle of the range: x = 0 gives 3 / 6 = 0.5.
        if (distribution == 1) return (x + 3) * kOneSixth * range + min;
        // Moving the negative half up by 6 puts the peak at both ends instead: x = 1 gives 1/6 and
        // x = -1 gives 5/6.
        if (x < 0) x += 6;
        return x * kOneSixth * range + min;
    }
    return min + unit_draw() * range;
}

// Turns a vector with y downwards into degrees with 90 pointing up, folded into 0 to 360: (1, -1)
// gives 45 and (1, 1) gives 315. A zero vector keeps the given direction, though folded, so -30
// becomes 330.
void Particle_VectorToDirection(float vx, float vy, float* direction, float* speed) {
    float d = *direction;
    if (vx != 0) {
        const float t = std::atan2(vy, vx) * 180.0f / kPi;
        d = t <= 0 ? -t : 360 - t;
    } else if (vy > 0) {
        d = 270;
    } else if (vy < 0) {
        d = 90;
    }
    *direction = d - 360 * std::floor(d / 360);
    *speed = std::sqrt(vx * vx + vy * vy);
}

// ---- types

int32_t part_type_create_direct() {
    const int32_t index = take_slot(g_particle.types);
    CParticleType& t = *g_particle.types[size_t(index)];
    // Only the rgb and hsv modes write these three later, and part_type_clear_direct carries them
    // over.
    t.colour[3] = t.colour[4] = t.colour[5] = 0;
    return index;
}

// Null for a negative index, one past the end or an empty slot. The types are held by pointer, so
// a result stays valid when the table grows and ends when the type is destroyed.
CParticleType* ParticleType_Get(int32_t type) {
    return type >= 0 && size_t(type) < g_particle.types.size() ? g_particle.types[size_t(type)].get()
                                                               : nullptr;
}

// The slot is emptied rather than erased, so other indices hold. Particles of the type remain and
// age in place; if a new type takes the slot, they follow that one.
void part_type_destroy_direct(int32_t type) {
    if (ParticleType_Get(type) != nullptr) g_particle.types[size_t(type)].reset();
}

bool part_type_exists_direct(int32_t type) {
    return ParticleType_Get(type) != nullptr;
}

void part_type_clear_direct(int32_t type) {
    CParticleType* t = ParticleType_Get(type);
    if (t == nullptr) return;
    const int32_t kept[3] = {t->colour[3], t->colour[4], t->colour[5]};
    *t = CParticleType{};
    for (int i = 0; i < 3; ++i) t->colour[3 + i] = kept[i];
}

// Declares t and returns from the surrounding function when the type is missing, so it fits void
// functions and is used once in each.
#define WITH_TYPE(type)                        \
    CParticleType* t = ParticleType_Get(type); \
    if (t == nullptr) return

void part_type_shape_direct(int32_t type, int32_t shape) {
    WITH_TYPE(type);
    t->shape = shape;
    // Choosing a shape drops the sprite, while part_type_sprite_direct leaves the shape as it was.
    t->sprite = -1;
}

void part_type_sprite_direct(int32_t type, int32_t sprite, bool animate, bool stretch, bool random) {
    WITH_TYPE(type);
    t->sprite = sprite;
    t->animate = animate;
    t->stretch = stretch;
    t->random_start = random;
}

void part_type_size_direct(int32_t type, float min, float max, float increment, float wiggle) {
    WITH_TYPE(type);
    t->size_min = min;
    t->size_max = max;
    t->size_increment = increment;
    t->size_wiggle = wiggle;
}

void part_type_scale_direct(int32_t type, float xscale, float yscale) {
    WITH_TYPE(type);
    t->xscale = xscale;
    t->yscale = yscale;
}

void part_type_life_direct(int32_t type, int32_t min, int32_t max) {
    WITH_TYPE(type);
    t->life_min = min;
    t->life_max = max;
}

// A negative number is a chance: -4 makes one particle in about a quarter of the steps. The step
// type is compared with the particle's own type at spawning, not here.
void part_type_step_direct(int32_t type, int32_t number, int32_t step_type) {
    WITH_TYPE(type);
    t->step_number = number;
    t->step_type = step_type;
}

void part_type_death_direct(int32_t type, int32_t number, int32_t death_type) {
    WITH_TYPE(type);
    t->death_number = number;
    t->death_type = death_type;
}

void part_type_speed_direct(int32_t type, float min, float max, float increment, float wiggle) {
    WITH_TYPE(type);
    t->speed_min = min;
    t->speed_max = max;
    t->speed_increment = increment;
    t->speed_wiggle = wiggle;
}

void part_type_direction_direct(int32_t type, float min, float max, float increment, float wiggle) {
    WITH_TYPE(type);
    t->direction_min = min;
    t->direction_max = max;
    t->direction_increment = increment;
    t->direction_wiggle = wiggle;
}

void part_type_orientation_direct(int32_t type, float min, float max, float increment, float wiggle,
                                  bool relative) {
    WITH_TYPE(type);
    t->orientation_min = min;
    t->orientation_max = max;
    t->orientation_increment = increment;
    t->orientation_wiggle = wiggle;
    t->orientation_relative = relative;
}

void part_type_gravity_direct(int32_t type, float amount, float direction) {
    WITH_TYPE(type);
    t->gravity_amount = amount;
    t->gravity_direction = direction;
}

namespace {
// The six entries mean plain colours in modes 0, 1, 2 and 5, but pairs of minimum and maximum in
// modes 3 and 4. Entries not given keep their old values.
void set_colours(int32_t type, int32_t mode, std::initializer_list<int32_t> values) {
    WITH_TYPE(type);
    t->colour_mode = mode;
    int i = 0;
    for (int32_t v : values) t->colour[i++] = v;
}
}  // namespace

void part_type_colour1_direct(int32_t type, int32_t c1) {
    set_colours(type, 0, {c1});
}
void part_type_colour2_direct(int32_t type, int32_t c1, int32_t c2) {
    set_colours(type, 1, {c1, c2});
}
void part_type_colour3_direct(int32_t type, int32_t c1, int32_t c2, int32_t c3) {
    set_colours(type, 2, {c1, c2, c3});
}
void part_type_colour_mix_direct(int32_t type, int32_t c1, int32_t c2) {
    set_colours(type, 5, {c1, c2});
}
void part_type_colour_rgb_direct(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax,
                                 int32_t bmin, int32_t bmax) {
    set_colours(type, 3, {rmin, rmax, gmin, gmax, bmin, bmax});
}
void part_type_colour_hsv_direct(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax,
                                 int32_t vmin, int32_t vmax) {
    set_colours(type, 4, {hmin, hmax, smin, smax, vmin, vmax});
}

void part_type_alpha1_direct(int32_t type, float a) {
    part_type_alpha3_direct(type, a, a, a);
}
void part_type_alpha2_direct(int32_t type, float a1, float a2) {
    // The mean in the middle makes the two halves one straight fade: 1 and 0 give 1, 0.5, 0.
    part_type_alpha3_direct(type, a1, (a1 + a2) / 2, a2);
}
void part_type_alpha3_direct(int32_t type, float a1, float a2, float a3) {
    WITH_TYPE(type);
    t->alpha1 = a1;
    t->alpha2 = a2;
    t->alpha3 = a3;
}

void part_type_blend_direct(int32_t type, bool additive) {
    WITH_TYPE(type);
    t->additive = additive;
}

void ParticleType_FreeAll() {
    g_particle.types.clear();
    // The effects store type indices, which would otherwise point to empty slots or to types made
    // later.
    Effect_ForgetTypes();
}

// ---- systems

int32_t part_system_create_direct(int32_t layer_id, bool persistent) {
    // Without the layer model both arguments are ignored and the system is just a slot.
    if (!LayerModel()) return take_slot(g_particle.systems);
    bool on_layer = false;
    int32_t layer_depth = 0;
    if (layer_id != -1) {
        const TargetLayer where = particle_find_target_layer(layer_id, &layer_depth);
        // Decided before a slot is taken, so a failed call leaves no system behind.
        if (where == TargetLayer::kNoRoom || where == TargetLayer::kMissing) return -1;
        // A layer of another room: the system shows at depth 0 here until that room starts.
        on_layer = where == TargetLayer::kInRoomInPlay;
    }
    const int32_t system = take_slot(g_particle.systems);
    CParticleSystem& s = *g_particle.systems[size_t(system)];
    s.element_id = s.layer_id = -1;
    s.element_id = on_layer ? particle_add_on_layer(system, layer_id) : particle_add_at_depth(system, 0);
    s.destroy_at_room_end = !persistent;
    if (layer_id != -1) {
        // Kept even when the layer is in another room, so place_element can look for it when that
        // room is in play.
        s.layer_id = layer_id;
        if (on_layer) s.depth = float(layer_depth);
    }
    return system;
}

bool part_system_exists_direct(int32_t system) {
    return ParticleSystem_Get(system) != nullptr;
}

void part_system_destroy_direct(int32_t system) {
    if (!part_system_exists_direct(system)) return;
    // Clearing takes the element out of the room; emptying the slot alone would leave it there
    // without a system.
    part_system_clear_direct(system);
    g_particle.systems[size_t(system)].reset();
}

void part_system_destroy_all_direct() {
    // Each system is destroyed singly so its element goes too; clearing the table afterwards makes
    // indices start at 0 again.
    for (size_t i = 0; i < g_particle.systems.size(); ++i) part_system_destroy_direct(int32_t(i));
    g_particle.systems.clear();
}

void part_system_clear_direct(int32_t system) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    // Saved before the reset overwrites it, since remove_element needs it. The system keeps its
    // index but loses particles, emitters, settings and layer.
    const int32_t element = s->element_id;
    *s = CParticleSystem{};
    if (!LayerModel()) return;
    s->element_id = element;
    remove_element(*s);
    s->layer_id = -1;
}

#define WITH_SYSTEM(system)                          \
    CParticleSystem* s = ParticleSystem_Get(system); \
    if (s == nullptr) return

void part_system_layer_direct(int32_t system, int32_t layer_id) {
    WITH_SYSTEM(system);
    if (!LayerModel()) return;
    remove_element(*s);
    s->layer_id = layer_id;
    int32_t layer_depth = 0;
    const TargetLayer where = particle_find_target_layer(layer_id, &layer_depth);
    if (where == TargetLayer::kNoRoom) return;
    if (where == TargetLayer::kInRoomInPlay) s->element_id = particle_add_on_layer(system, layer_id);
    // Covers a layer that is missing or in another room as well as a failed placement; the stored
    // layer id remains.
    if (s->element_id == -1) s->element_id = particle_add_at_depth(system, int32_t(s->depth));
}

int32_t part_system_get_layer_direct(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    return s != nullptr ? s->layer_id : -1;
}

void Particle_SystemsAttachToLayers(bool replace_elements) {
    if (!LayerModel()) return;
    for (size_t i = 0; i < g_particle.systems.size(); ++i)
        if (g_particle.systems[i] && (replace_elements || g_particle.systems[i]->element_id == -1))
            place_element(int32_t(i), *g_particle.systems[i]);
}

void Particle_SystemsRoomEnd() {
    if (!LayerModel()) return;
    for (size_t i = 0; i < g_particle.systems.size(); ++i) {
        if (!g_particle.systems[i]) continue;
        // A system that outlives the room loses its element but keeps its particles and layer id,
        // ready to be attached again.
        remove_element(*g_particle.systems[i]);
        if (g_particle.systems[i]->destroy_at_room_end) part_system_destroy_direct(int32_t(i));
    }
}

void part_system_depth_direct(int32_t system, float depth) {
    WITH_SYSTEM(system);
    s->depth = depth;
    if (!LayerModel()) return;
    remove_element(*s);
    // Forgotten first, or place_element would put the system back on its layer instead of at the
    // new depth.
    s->layer_id = -1;
    place_element(system, *s);
}

void part_system_position_direct(int32_t system, float x, float y) {
    WITH_SYSTEM(system);
    s->x = x;
    s->y = y;
}

void part_system_automatic_update_direct(int32_t system, bool on) {
    WITH_SYSTEM(system);
    s->automatic_update = on;
}

void part_system_automatic_draw_direct(int32_t system, bool on) {
    WITH_SYSTEM(system);
    s->automatic_draw = on;
}

void part_system_draw_order_direct(int32_t system, bool old_to_new) {
    WITH_SYSTEM(system);
    s->old_to_new = old_to_new;
}

// The order matters: the dead are gone before moving, and streams come last, so their particles
// stay at their birth place with age 0 until the next update.
void part_system_update_direct(int32_t system) {
    WITH_SYSTEM(system);
    age_and_spawn(*s);
    Move(*s);
    update_looks(*s);
    for (size_t i = 0; i < s->emitters.size(); ++i) {
        const CParticleEmitter& e = s->emitters[i];
        if (e.in_use && e.stream_number != 0)
            part_emitter_burst_direct(system, int32_t(i), e.type, e.stream_number);
    }
}

void ParticleSystem_UpdateAll() {
    ProfileScope profile(kProfileGroupSection, kProfileParticleUpdateAll);
    for (int32_t i = 0; i < ParticleSystem_Count(); ++i) {
        const CParticleSystem* s = ParticleSystem_Get(i);
        if (s != nullptr && s->automatic_update) part_system_update_direct(i);
    }
}

// Counts empty slots too, so it is a bound for loops, not the number of systems in existence.
int32_t ParticleSystem_Count() {
    return int32_t(g_particle.systems.size());
}

CParticleSystem* ParticleSystem_Get(int32_t system) {
    return system >= 0 && size_t(system) < g_particle.systems.size()
               ? g_particle.systems[size_t(system)].get()
               : nullptr;
}

void Particle_Init() {
    ParticleType_FreeAll();
    // Calls the remove hook for placed elements, which is why particle_state_reset runs
    // Particle_Init before it overwrites the record.
    part_system_destroy_all_direct();
}

// ---- particles and emitters

void part_particles_create_direct(int32_t system, float x, float y, int32_t type, int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        DebugConsole.Output("part_particles_create :: particle system does not exist!");
        return;
    }
    if (number > 0) create_particles(*s, x, y, type, number);
}

void part_particles_create_colour_direct(int32_t system, float x, float y, int32_t type, int32_t colour,
                                         int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        DebugConsole.Output("part_particles_create :: particle system does not exist!");
        return;
    }
    if (number <= 0) return;
    const int32_t made = create_particles(*s, x, y, type, number);
    // The new particles are the last ones made: 10 before and 5 made gives 10 to 14. In modes 1
    // and 2 the next update replaces this colour.
    for (size_t i = s->particles.size() - size_t(made); i < s->particles.size(); ++i)
        s->particles[i].colour = uint32_t(colour);
}

void part_particles_clear_direct(int32_t system) {
    WITH_SYSTEM(system);
    // The swap gives the memory back, which clear() would not. Emitters stay, so streams go on
    // filling the system.
    std::vector<CParticle>().swap(s->particles);
}

int32_t part_particles_count_direct(int32_t system) {
    const CParticleSystem* s = ParticleSystem_Get(system);
    return s != nullptr ? int32_t(s->particles.size()) : 0;
}

int32_t part_emitter_create_direct(int32_t system) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return -1;
    size_t i = 0;
    while (i < s->emitters.size() && s->emitters[i].in_use) ++i;
    if (i == s->emitters.size()) s->emitters.emplace_back();
    // A reused slot still holds the region and stream of its former emitter.
    s->emitters[i] = CParticleEmitter{};
    s->emitters[i].in_use = true;
    return int32_t(i);
}

void part_emitter_destroy_direct(int32_t system, int32_t emitter) {
    // Only marked as free, so the other emitters keep their indices.
    if (CParticleEmitter* e = emitter_in_use(ParticleSystem_Get(system), emitter)) e->in_use = false;
}

void part_emitter_destroy_all_direct(int32_t system) {
    WITH_SYSTEM(system);
    std::vector<CParticleEmitter>().swap(s->emitters);
}

bool part_emitter_exists_direct(int32_t system, int32_t emitter) {
    return emitter_in_use(ParticleSystem_Get(system), emitter) != nullptr;
}

void part_emitter_clear_direct(int32_t system, int32_t emitter) {
    // The emitter stays in use with its index, while its region and stream return to their
    // defaults.
    if (CParticleEmitter* e = emitter_in_use(ParticleSystem_Get(system), emitter))
        *e = CParticleEmitter{true};
}

void part_emitter_region_direct(int32_t system, int32_t emitter, float xmin, float xmax, float ymin,
                                float ymax, int32_t shape, int32_t distribution) {
    CParticleEmitter* e = emitter_in_use(ParticleSystem_Get(system), emitter);
    if (e == nullptr) return;
    e->xmin = xmin;
    e->xmax = xmax;
    e->ymin = ymin;
    e->ymax = ymax;
    e->shape = shape;
    e->distribution = distribution;
}

void part_emitter_burst_direct(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    const CParticleEmitter* e = emitter_in_use(s, emitter);
    if (e == nullptr) return;
    if (number < 0) {
        // A negative number gives at most one particle, and only when the draw is 0.
        if (Random_Int(number) != 0) return;
        number = 1;
    }
    // A burst never asks for more than the system has room for.
    const int32_t room = kMaxParticlesPerSystem - int32_t(s->particles.size());
    if (number > room) number = room;
    const size_t wanted = s->particles.size() + size_t(number);
    if (wanted >= s->particles.capacity()) s->particles.reserve(wanted);
    const CParticleEmitter region = *e;
    for (int32_t made = 0; made < number;) {
        float a = Particle_RandomInRange(0, 1, region.distribution);
        float b = Particle_RandomInRange(0, 1, region.distribution);
        // With both values drawn towards the ends, points would gather in the corners. Making one
        // of them even spreads them along the edges; a line needs no such step, as it uses a
        // alone.
        if (region.distribution == 2 && region.shape != 3) {
            if (unit_draw() < 0.5f)
                a = unit_draw();
            else
                b = unit_draw();
        }
        // Keeps points within 0.5 of the centre, which the region stretches to an ellipse: (0.9,
        // 0.9) gives 0.32 and is drawn again without being counted.
        if (region.shape == 1 && (a - 0.5f) * (a - 0.5f) + (b - 0.5f) * (b - 0.5f) > 0.25f) continue;
        // Keeps a diamond: (0.9, 0.7) gives 0.4 + 0.2 = 0.6 and is drawn again.
        if (region.shape == 2 && std::fabs(a - 0.5f) + std::fabs(b - 0.5f) > 0.5f) continue;
        // Equal values put the point on the line from (xmin, ymin) to (xmax, ymax).
        if (region.shape == 3) b = a;
        part_particles_create_direct(system, region.xmin + (region.xmax - region.xmin) * a,
                                     region.ymin + (region.ymax - region.ymin) * b, type, 1);
        // Counted even if the type is missing and nothing was made, so the loop ends.
        ++made;
    }
}

// Only stores the request; part_system_update_direct makes the particles at each update. A number
// of 0 stops the stream, and a negative one is passed on to the burst as a chance.
void part_emitter_stream_direct(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        DebugConsole.Output("part_emitter_stream :: particle system does not exist!");
        return;
    }
    if (emitter < 0 || size_t(emitter) >= s->emitters.size()) {
        DebugConsole.Output("part_emitter_stream :: specified emitter does not exist");
        return;
    }
    s->emitters[size_t(emitter)].stream_number = number;
    s->emitters[size_t(emitter)].type = type;
}
