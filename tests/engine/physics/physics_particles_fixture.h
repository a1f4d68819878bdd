#pragma once
// A physics room with the particle built-ins registered after the world's, and the particle
// helpers the particle tests share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/code/builtin_registrar.h"
#include "engine/physics/physics_particles.h"
#include "engine/physics/physics_particles_builtins.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_fixture.h"

// Particle flags, then group flags.
inline constexpr double kZombie = 2, kWall = 4, kSpring = 8, kElastic = 16, kViscous = 32, kPowder = 64,
                        kTensile = 128, kColourMixing = 256, kBarrier = 1024, kStaticPressure = 2048,
                        kReactive = 4096, kRepulsive = 8192, kDestructionListener = 512,
                        kFixtureContactListener = 16384, kParticleContactListener = 32768,
                        kFixtureContactFilter = 65536, kParticleContactFilter = 131072;
inline constexpr double kSolid = 1, kRigid = 2, kCanBeEmpty = 4, kWillBeDestroyed = 8, kNeedsUpdateDepth = 16;

class PhysicsParticlesTest : public PhysicsTest {
protected:
    // The particle built-ins follow the world's, as at start.
    void SetUp() override {
        PhysicsTest::SetUp();
        register_physics_particle_functions(
            {[](const char* name, TRoutine routine, int32_t count, uint8_t flag) {
                builtins().push_back({name, routine, count, flag});
                return int32_t(builtins().size());
            }});
    }
    // A room of gravity 10 with a static floor of the half extents (pixels) centred at (100, 200).
    void Floor(float pixels_per_metre = 30, float half_width = 50, float half_height = 10) {
        object("obj_floor");
        physics_room("rm", 0, 10, pixels_per_metre);
        place(0, 0, 100, 200);
        Load();
        ASSERT_NE(world(), nullptr);
        ASSERT_EQ(bind(box_fixture(half_width, half_height, 0), active()[0]), 0);
    }
    // A room of gravity 10 without fixtures, one pixel a metre so grid sizes are exact.
    void Empty(float gravity_y = 10) {
        physics_room("rm", 0, gravity_y, 1);
        Load();
        ASSERT_NE(world(), nullptr);
    }
    int32_t create(double x, double y, double flags = 0, double category = 0, double colour = 0xFFFFFF,
                   double alpha = 1) {
        return int32_t(
            real("physics_particle_create", nullptr, {flags, x, y, 0.0, 0.0, colour, alpha, category}));
    }
    // A group definition at (x, y) pixels; angles in degrees, velocities per second.
    void begin(double x, double y, double flags = 0, double angle = 0, double group_flags = 0, double xv = 0,
               double angular_velocity = 0) {
        call("physics_particle_group_begin", nullptr,
             {flags, group_flags, x, y, angle, xv, 0.0, angular_velocity, 0xFFFFFF, 1.0, 1.0, 0.0});
    }
    int32_t end() { return int32_t(real("physics_particle_group_end", nullptr)); }
    int32_t count() { return int32_t(real("physics_particle_count", nullptr)); }
    // A particle's position in pixels.
    b2Vec2 at(int32_t index) {
        const PhysicsParticle* p = world()->particles().particle(index);
        EXPECT_NE(p, nullptr);
        return p != nullptr ? (1.0f / world()->scale) * p->position : b2Vec2(NAN, NAN);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) DoAStep();
    }
    // The standard deviation of the particles' x, pixels.
    float spread() {
        double sum = 0, squares = 0;
        for (int32_t i = 0; i < count(); ++i) {
            sum += at(i).x;
            squares += double(at(i).x) * at(i).x;
        }
        const double mean = sum / count();
        return float(std::sqrt(std::max(0.0, squares / count() - mean * mean)));
    }
};
