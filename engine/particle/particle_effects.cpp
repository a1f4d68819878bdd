/*
 * Creates ready-made effects by configuring particle types and spawning particles of them.
 * effect_create_direct first ensures that the two shared systems and the set of types exist, then
 * takes the current speed factor and hands over to the routine for the requested kind. That
 * routine writes its type settings again on each call, so a changed room speed or room size takes
 * effect with the next effect. System and type indices live in g_particle.effects and are kept
 * between calls.
 */
#include "engine/particle/particle_effects.h"

#include <cmath>

#include "engine/base/random_generator.h"
#include "engine/data/game_header.h"
#include "engine/event/game_run.h"
#include "engine/event/step_hooks.h"
#include "engine/object/room_in_play.h"
#include "engine/particle/particle_state.h"
#include "engine/particle/particle_system.h"

namespace {

// Type indices, in the order they are made.
enum : int {
    // Explosion has six slots because each size uses a pair, the next nine kinds have three each,
    // and rain and snow have one each: 6 + 9 * 3 + 2 = 35.
    kExplosion = 0,  // small first, small second, medium first, ... large second
    kRing = 6,
    kEllipse = 9,
    kFirework = 12,
    kSmoke = 15,
    kSmokeUp = 18,
    kStar = 21,
    kSpark = 24,
    kFlare = 27,
    kCloud = 30,
    kRain = 33,
    kSnow = 34,
    kTypeCount = 35,
};
static_assert(kTypeCount == kParticleEffectTypes);

// These must match the order of kShapeNames in particle_draw.cpp.
constexpr int32_t kShapeLine = 3, kShapeStar = 4, kShapeRing = 6, kShapeFlare = 8, kShapeSpark = 9,
                  kShapeExplosion = 10, kShapeCloud = 11, kShapeSnow = 13;

// a / f rounded to the nearest integer, halves to even.
int32_t Steps(float a, float f) {
    return int32_t(std::nearbyint(a / f));
}

// Lives are divided by the factor while speeds are multiplied by it, so a constant speed covers
// the same distance. At factor 0.5, 15 steps at speed 2 become 30 steps at speed 1.
void Life(int32_t type, float min, float max, float f) {
    part_type_life_direct(type, Steps(min, f), Steps(max, f));
}

// Every value other than 0 and 2 counts as medium, so the result is a valid index into the
// three-entry tables whatever a script passes.
int32_t size_index(int32_t size) {
    return size == 0 ? 0 : size == 2 ? 2 : 1;
}

void make_system(int32_t* system, float legacy_depth, float layer_depth) {
    // An existing system is left alone, so a depth changed since its creation survives. One that
    // has been destroyed is replaced under a new index.
    if (part_system_exists_direct(*system)) return;
    *system = part_system_create_direct();
    part_system_depth_direct(*system, GameHeader().layer_mode ? layer_depth : legacy_depth);
}

void Explosion(int32_t system, float x, float y, int32_t size, int32_t colour, float f) {
    static const struct {
        float size, first_growth, speed, slow, life_min, life_max, second_growth, second_life;
    } kSizes[3] = {{0.1f, 0.05f, 2, 0.1f, 10, 15, 0.1f, 15},
                   {0.3f, 0.1f, 4, 0.18f, 12, 17, 0.2f, 17},
                   {0.4f, 0.2f, 7, 0.2f, 15, 20, 0.4f, 20}};
    const int i = size_index(size);
    const auto& k = kSizes[i];
    // Medium, with i = 1, uses slots 2 and 3.
    const int32_t first = g_particle.effects.types[kExplosion + 2 * i],
                  second = g_particle.effects.types[kExplosion + 2 * i + 1];
    part_type_shape_direct(first, kShapeExplosion);
    part_type_size_direct(first, k.size, k.size, k.first_growth * f, 0);
    part_type_speed_direct(first, k.speed * f, k.speed * f, -k.slow * f, 0);
    part_type_direction_direct(first, 0, 360, 0, 0);
    part_type_orientation_direct(first, 0, 360, 0, 0, false);
    part_type_alpha3_direct(first, 0.6f, 0.3f, 0);
    Life(first, k.life_min, k.life_max, f);
    part_type_shape_direct(second, kShapeExplosion);
    part_type_size_direct(second, k.size, k.size, k.second_growth * f, 0);
    part_type_orientation_direct(second, 0, 360, 0, 0, false);
    part_type_alpha3_direct(second, 0.8f, 0.4f, 0);
    Life(second, k.second_life, k.second_life, f);
    part_particles_create_colour_direct(system, x, y, first, colour, 20);
    // The second type is a single puff in colour 0 rather than the caller's colour, and it gets no
    // speed here.
    part_particles_create_colour_direct(system, x, y, second, 0, 1);
}

// Ring and ellipse: one growing ring, the ellipse squashed to half height.
void Ring(int32_t system, float x, float y, int32_t size, int32_t colour, float f, bool ellipse) {
    // Rings start at size 0, so growth and life alone decide the final size: a medium ring at
    // factor 1 gains 0.25 a step for 13 to 15 steps, ending near 3.25 to 3.75.
    static const float kRingGrowth[3] = {0.15f, 0.25f, 0.4f}, kEllipseGrowth[3] = {0.2f, 0.35f, 0.6f};
    static const float kLife[3][2] = {{10, 12}, {13, 15}, {18, 20}};
    const int i = size_index(size);
    const int32_t t = g_particle.effects.types[(ellipse ? kEllipse : kRing) + i];
    part_type_shape_direct(t, kShapeRing);
    part_type_size_direct(t, 0, 0, (ellipse ? kEllipseGrowth : kRingGrowth)[i] * f, 0);
    if (ellipse) part_type_scale_direct(t, 1, 0.5f);
    part_type_alpha3_direct(t, 1, 0.5f, 0);
    Life(t, kLife[i][0], kLife[i][1], f);
    part_particles_create_colour_direct(system, x, y, t, colour, 1);
}

void firework(int32_t system, float x, float y, int32_t size, int32_t colour, float f) {
    static const struct {
        float speed, gravity, life_min, life_max;
        int32_t count;
    } kSizes[3] = {{3, 0.1f, 15, 25, 75}, {6, 0.15f, 20, 30, 150}, {8, 0.17f, 30, 40, 250}};
    const auto& k = kSizes[size_index(size)];
    // All three sizes share this one type, so everything that depends on the size is set again on
    // each call.
    const int32_t t = g_particle.effects.types[kFirework + 1];
    part_type_shape_direct(t, kShapeFlare);
    part_type_size_direct(t, 0.1f, 0.2f, 0, 0);
    part_type_speed_direct(t, 0.5f * f, k.speed * f, 0, 0);
    part_type_direction_direct(t, 0, 360, 0, 0);
    part_type_gravity_direct(t, k.gravity * f, 270);
    part_type_alpha3_direct(t, 1, 0.7f, 0.4f);
    Life(t, k.life_min, k.life_max, f);
    part_particles_create_colour_direct(system, x, y, t, colour, k.count);
}

void Smoke(int32_t system, float x, float y, int32_t size, int32_t colour, float f, bool up) {
    static const struct {
        float size_max, life, speed_min;
        int32_t count, scatter;
    } kSizes[3] = {{0.4f, 25, 3, 6, 10}, {0.7f, 30, 5, 11, 30}, {1, 50, 6, 16, 60}};
    static const float kSizeMin[3] = {0.2f, 0.4f, 0.4f};
    const int i = size_index(size);
    const auto& k = kSizes[i];
    const int32_t t = g_particle.effects.types[(up ? kSmokeUp : kSmoke) + i];
    part_type_shape_direct(t, kShapeExplosion);
    // The shrink over a whole life does not depend on the factor: large smoke loses 50 * 0.01 =
    // 0.5 at factor 1, and 100 * 0.005 = 0.5 at factor 0.5.
    part_type_size_direct(t, kSizeMin[i], k.size_max, -0.01f * f, 0);
    if (up) {
        part_type_speed_direct(t, k.speed_min * f, (k.speed_min + 1) * f, 0, 0);
        part_type_direction_direct(t, 90, 90, 0, 0);
    }
    part_type_alpha3_direct(t, 0.4f, 0.2f, 0);
    Life(t, k.life, k.life, f);
    const float half = float(k.scatter) / 2;
    for (int32_t n = 0; n < k.count; ++n) {
        // The vertical offset is drawn before the horizontal one. Swapping the two would change
        // where puffs land for the same random sequence.
        const int32_t b = int32_t(Random_Int(k.scatter));
        const int32_t a = int32_t(Random_Int(k.scatter));
        part_particles_create_colour_direct(system, x - half + float(a), y - half + float(b), t, colour, 1);
    }
}

// Star, spark and flare: one shrinking, turned particle.
void Shrinking(int32_t system, float x, float y, int32_t size, int32_t colour, float f, int first,
               int32_t shape) {
    // Shrink times life equals the starting size, so the particle reaches zero just as it expires:
    // 0.02 * 20 = 0.4, 0.03 * 25 = 0.75 and 0.04 * 30 = 1.2.
    static const float kSize[3] = {0.4f, 0.75f, 1.2f}, kShrink[3] = {0.02f, 0.03f, 0.04f},
                       kLife[3] = {20, 25, 30};
    const int i = size_index(size);
    const int32_t t = g_particle.effects.types[first + i];
    part_type_shape_direct(t, shape);
    // The small star's range is given reversed, so all its particles take the minimum.
    const float max = first == kStar && i == 0 ? 0.3f : kSize[i];
    part_type_size_direct(t, kSize[i], max, -kShrink[i] * f, 0);
    part_type_orientation_direct(t, 0, 360, 0, 0, false);
    Life(t, kLife[i], kLife[i], f);
    part_particles_create_colour_direct(system, x, y, t, colour, 1);
}

void Cloud(int32_t system, float x, float y, int32_t size, int32_t colour, float f) {
    static const float kSize[3] = {2, 4, 8};
    const int i = size_index(size);
    const int32_t t = g_particle.effects.types[kCloud + i];
    part_type_shape_direct(t, kShapeCloud);
    part_type_size_direct(t, kSize[i], kSize[i], 0, 0);
    part_type_scale_direct(t, 1, 0.5f);
    // Starting and ending at alpha 0 makes the cloud fade in and out instead of popping.
    part_type_alpha3_direct(t, 0, 0.3f, 0);
    Life(t, 100, 100, f);
    part_particles_create_colour_direct(system, x, y, t, colour, 1);
}

void weather(int32_t system, int32_t size, int32_t colour, float f, bool snow) {
    static const int32_t kRainCount[3] = {2, 5, 9}, kSnowCount[3] = {1, 3, 7};
    // Without a room both dimensions are zero, which also makes the life set below zero steps.
    const float width = room_in_play() != nullptr ? float(room_in_play()->width) : 0;
    const float height = room_in_play() != nullptr ? float(room_in_play()->height) : 0;
    const int i = size_index(size);
    const int32_t t = g_particle.effects.types[snow ? kSnow : kRain];
    if (snow) {
        part_type_shape_direct(t, kShapeSnow);
        part_type_size_direct(t, 0.1f, 0.25f, 0, 0);
        part_type_speed_direct(t, 2.5f * f, 3 * f, 0, 0);
        part_type_direction_direct(t, 240, 300, 0, 20);
        part_type_orientation_direct(t, 0, 360, 0, 0, false);
        part_type_alpha3_direct(t, 0.6f, 0.6f, 0.6f);
        Life(t, 0.5f * height, 0.5f * height, f);
    } else {
        part_type_shape_direct(t, kShapeLine);
        part_type_size_direct(t, 0.2f, 0.3f, 0, 0);
        part_type_speed_direct(t, 7 * f, 7 * f, 0, 0);
        part_type_direction_direct(t, 260, 260, 0, 0);
        // With relative orientation the drawing adds the particle's direction to its angle, so the
        // line lies along its fall.
        part_type_orientation_direct(t, 0, 0, 0, 0, true);
        part_type_alpha3_direct(t, 0.4f, 0.4f, 0.4f);
        // Life follows the room height so that drops can cross it: at height 480 and factor 1 this
        // is 96 steps at speed 7, a path of 672.
        Life(t, 0.2f * height, 0.2f * height, f);
    }
    const int32_t count = snow ? kSnowCount[i] : kRainCount[i];
    for (int32_t n = 0; n < count; ++n) {
        const float v = float(Random_Real(20));
        const float u = float(Random_Real(1));
        // The spawn band is a fifth wider than the room. At width 640 rain starts between 0 and
        // 768, which covers the right side as drops drift left at direction 260; snow starts
        // between -60 and 708. The vertical start lies 10 to 30 above the room.
        const float px = u * 1.2f * width - (snow ? 60 : 0);
        part_particles_create_colour_direct(system, px, v - 30, t, colour, 1);
    }
}

}  // namespace

// The result is above 0 and at most 1, so Steps can divide by it. Speed 60 at 60 frames per second
// has quotient 1 and gives 30 / 60 = 0.5. At 40 frames per second the quotient is 1.5, so the
// frame rate is used instead: 30 / 40 = 0.75.
float effect_speed_factor() {
    const int32_t speed = room_in_play() != nullptr ? room_in_play()->speed : 30;
    const int32_t fps = main_loop_pacing().frames_per_second;
    if (speed <= 30 || fps <= 30) return 1;
    const double quotient = double(float(speed)) / double(float(fps));
    const float used = quotient < double(1.2f) ? float(speed) : float(fps);
    return 30.0f / used;
}

void effect_create_direct(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour) {
    // Both systems are made whichever one is asked for. The larger depth belongs to the one below.
    make_system(&g_particle.effects.below, 100000, 50);
    make_system(&g_particle.effects.above, -100000, -15000);
    // The types must exist before the switch, because the routines read their indices from this
    // array.
    if (!g_particle.effects.types_made) {
        g_particle.effects.types_made = true;
        for (int32_t& t : g_particle.effects.types) t = part_type_create_direct();
    }
    const int32_t system = below ? g_particle.effects.below : g_particle.effects.above;
    const float f = effect_speed_factor();
    switch (kind) {
        case 0:
            Explosion(system, x, y, size, colour, f);
            break;
        case 1:
            Ring(system, x, y, size, colour, f, false);
            break;
        case 2:
            Ring(system, x, y, size, colour, f, true);
            break;
        case 3:
            firework(system, x, y, size, colour, f);
            break;
        case 4:
            Smoke(system, x, y, size, colour, f, false);
            break;
        case 5:
            Smoke(system, x, y, size, colour, f, true);
            break;
        case 6:
            Shrinking(system, x, y, size, colour, f, kStar, kShapeStar);
            break;
        case 7:
            Shrinking(system, x, y, size, colour, f, kSpark, kShapeSpark);
            break;
        case 8:
            Shrinking(system, x, y, size, colour, f, kFlare, kShapeFlare);
            break;
        case 9:
            Cloud(system, x, y, size, colour, f);
            break;
        case 10:
            weather(system, size, colour, f, false);
            break;
        case 11:
            weather(system, size, colour, f, true);
            break;
        // An unknown kind spawns nothing, though the systems and types have been made by then.
        default:
            break;
    }
}

// Removes the particles only; the types and the stored system indices stay for the next effect.
void effect_clear_direct() {
    part_particles_clear_direct(g_particle.effects.below);
    part_particles_clear_direct(g_particle.effects.above);
}

// Destroys nothing: it only makes the next effect create a full new set of types, as needed once
// the old indices no longer refer to them.
void Effect_ForgetTypes() {
    g_particle.effects.types_made = false;
}

// Returns the stored index without creating the system, which happens on the first effect.
int32_t Effect_BelowSystem() {
    return g_particle.effects.below;
}

int32_t Effect_AboveSystem() {
    return g_particle.effects.above;
}
