// Particle types, systems and emitters: creation, the update step and its spawn limits.
#include "engine/particle/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/random_generator.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/colour.h"

namespace {

// The report handler below is a lambda without captures, so it cannot reach the fixture and needs
// storage at namespace scope.
std::vector<std::string> g_particle_reports;

// Gives each test one system and one type on a fixed random seed, and listens on two channels:
// console text gathers in debug_, error reports in g_particle_reports.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Particle_Init();
        Random_Seed(12345);
        // The list outlives the fixture, so reports from an earlier test would otherwise be
        // counted here.
        g_particle_reports.clear();
        previous_ =
            error_set_report_handler([](const char* text, bool) { g_particle_reports.push_back(text); });
        DebugConsole.CaptureInto(&debug_);
        system_ = part_system_create_direct();
        type_ = part_type_create_direct();
    }
    void TearDown() override {
        // The console holds a pointer to debug_, a member of this fixture, so it must be detached
        // before the fixture is destroyed.
        DebugConsole.CaptureInto(nullptr);
        error_set_report_handler(previous_);
        Particle_Init();
    }
    // Looks the particle up afresh on each call. Updates drop dead particles and add new ones, so
    // an index can mean another particle afterwards; a bad index throws instead of reading past
    // the end.
    const CParticle& At(size_t i) const { return ParticleSystem_Get(system_)->particles.at(i); }
    void Update(int steps = 1) {
        for (int i = 0; i < steps; ++i) part_system_update_direct(system_);
    }
    int32_t Count() const { return part_particles_count_direct(system_); }

    ErrorReportHandler previous_ = nullptr;
    std::string debug_;
    int32_t system_ = -1, type_ = -1;
};

TEST_F(ParticleTest, TypeSettersStoreTheirFieldsAndClearRestoresDefaults) {
    part_type_alpha2_direct(type_, 1, 0);
    // Read again after each later setter, so it has to point at the live type and not at a
    // snapshot.
    const CParticleType* t = ParticleType_Get(type_);
    EXPECT_EQ(t->alpha1, 1);
    // The two-value setter fills the middle stage with the mean, (1 + 0) / 2, which makes the
    // three-stage fade a straight line.
    EXPECT_EQ(t->alpha2, 0.5f);
    EXPECT_EQ(t->alpha3, 0);
    part_type_colour_rgb_direct(type_, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(t->colour_mode, 3);
    part_type_sprite_direct(type_, 4, false, true, true);
    part_type_shape_direct(type_, 7);
    EXPECT_EQ(t->sprite, -1);  // a shape replaces the sprite
    part_type_clear_direct(type_);
    EXPECT_EQ(t->colour_mode, 0);
    EXPECT_EQ(t->colour[0], 0xFFFFFF);
    EXPECT_EQ(t->colour[3], 4);  // the last three parameters survive a clear
    EXPECT_EQ(t->gravity_direction, 270);
    EXPECT_EQ(t->life_min, 100);
    EXPECT_TRUE(t->animate);
    // Destroying goes further than clearing: the slot comes back under the same id, but colour[3],
    // which kept its 4 through the clear, is 0 again. The type is fetched anew below, since t was
    // taken before the destroy.
    part_type_destroy_direct(type_);
    EXPECT_FALSE(part_type_exists_direct(type_));
    EXPECT_EQ(part_type_create_direct(), type_);  // the slot is reused
    EXPECT_EQ(ParticleType_Get(type_)->colour[3], 0);
}

TEST_F(ParticleTest, LifeRangesAndEarlyDeath) {
    struct Case {
        int32_t min, max, low, high;
    } const cases[] = {{10, 20, 10, 19}, {20, 20, 20, 20}, {30, 5, 30, 30}};
    // The upper bound is exclusive, so 10..20 yields 10 to 19. Equal bounds give that value, and a
    // maximum below the minimum gives the minimum. With 200 draws over ten values on a fixed seed,
    // both ends turn up.
    for (const Case& c : cases) {
        part_particles_clear_direct(system_);
        part_type_life_direct(type_, c.min, c.max);
        part_particles_create_direct(system_, 0, 0, type_, 200);
        int32_t low = 1 << 30, high = -1;
        for (const CParticle& p : ParticleSystem_Get(system_)->particles) {
            low = std::min(low, p.life);
            high = std::max(high, p.life);
        }
        EXPECT_EQ(low, c.low) << c.min << ".." << c.max;
        EXPECT_EQ(high, c.high) << c.min << ".." << c.max;
    }
    part_particles_clear_direct(system_);
    // A life of 0 is over by the first update, so none of the three particles remains.
    part_type_life_direct(type_, 0, 0);
    part_particles_create_direct(system_, 0, 0, type_, 3);
    Update();
    EXPECT_EQ(Count(), 0);
}

TEST_F(ParticleTest, AlphaAndColourFollowTheLife) {
    // A fixed life of 10 makes age / 10 the fraction of life spent: 0.5 after five updates and 0.9
    // after nine. At age 10 the particle is removed, so the fraction 1 is never seen.
    part_type_life_direct(type_, 10, 10);
    part_type_alpha2_direct(type_, 1, 0);
    part_type_colour2_direct(type_, 0x0000FF, 0xFF0000);
    part_particles_create_direct(system_, 0, 0, type_, 1);
    EXPECT_EQ(At(0).alpha, 1);
    EXPECT_EQ(At(0).colour, 0x0000FFu);
    Update(5);
    EXPECT_FLOAT_EQ(At(0).alpha, 0.5f);
    EXPECT_EQ(At(0).colour, merge_colour_direct(0x0000FF, 0xFF0000, 0.5));
    Update(4);
    // The second half fades from 0.5 to 0. Fraction 0.9 is 0.8 of the way through it, leaving 0.5
    // - 0.5 * 0.8 = 0.1.
    EXPECT_NEAR(At(0).alpha, 0.1f, 1e-6);
    EXPECT_EQ(At(0).colour, merge_colour_direct(0x0000FF, 0xFF0000, 0.9));
    Update();
    EXPECT_EQ(Count(), 0);  // dies before it turns pure blue
}

TEST_F(ParticleTest, MotionSpeedDirectionAndGravity) {
    // The speed changes before the particle moves: the first step is already 2 - 0.5 = 1.5 long
    // and takes y from 100 to 98.5.
    part_type_speed_direct(type_, 2, 2, -0.5f, 0);
    part_type_direction_direct(type_, 90, 90, 0, 0);
    part_particles_create_direct(system_, 10, 100, type_, 1);
    Update();
    EXPECT_FLOAT_EQ(At(0).speed, 1.5f);
    EXPECT_NEAR(At(0).x, 10, 1e-5);
    EXPECT_FLOAT_EQ(At(0).y, 98.5f);  // 90 is up
    EXPECT_FLOAT_EQ(At(0).yprevious, 100);
    Update(4);
    EXPECT_EQ(At(0).speed, 0);     // never below 0
    EXPECT_FLOAT_EQ(At(0).y, 97);  // 98.5 - 1 - 0.5 - 0

    const int32_t falling = part_type_create_direct();
    // Gravity also joins the speed before the move. The first update reaches speed 1 and y 1, the
    // second speed 2 and y 1 + 2 = 3; y grows downwards, which is direction 270.
    part_type_gravity_direct(falling, 1, 270);
    part_particles_clear_direct(system_);
    part_particles_create_direct(system_, 0, 0, falling, 1);
    Update();
    EXPECT_NEAR(At(0).y, 1, 1e-5);
    EXPECT_FLOAT_EQ(At(0).direction, 270);
    EXPECT_FLOAT_EQ(At(0).speed, 1);
    Update();
    EXPECT_NEAR(At(0).y, 3, 1e-5);
}

// Angles run anticlockwise on a screen whose y grows downwards, so a negative vy points up, at 90.
// For (3, -4) the speed is the hypotenuse 5 and the angle that of 4 over 3.
TEST_F(ParticleTest, VectorToDirection) {
    struct Case {
        float vx, vy, direction, speed;
    } const cases[] = {{1, 0, 0, 1}, {0, -2, 90, 2}, {0, 3, 270, 3}, {-1, 0, 180, 1}, {3, -4, 53.130102f, 5}};
    for (const Case& c : cases) {
        float d = 0, s = 0;
        Particle_VectorToDirection(c.vx, c.vy, &d, &s);
        EXPECT_NEAR(d, c.direction, 1e-4) << c.vx << "," << c.vy;
        EXPECT_FLOAT_EQ(s, c.speed);
    }
}

TEST_F(ParticleTest, EmitterShapesPlaceParticlesInsideTheirRegion) {
    const int32_t e = part_emitter_create_direct(system_);
    struct Case {
        int32_t shape, distribution;
    } const cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 2}, {3, 2}};
    for (const Case& c : cases) {
        part_particles_clear_direct(system_);
        part_emitter_region_direct(system_, e, 0, 100, 0, 50, c.shape, c.distribution);
        part_emitter_burst_direct(system_, e, type_, 300);
        ASSERT_EQ(Count(), 300) << c.shape;
        for (const CParticle& p : ParticleSystem_Get(system_)->particles) {
            // Scales the 100 x 50 region to a unit square, so the same bounds serve every shape
            // whatever the region's proportions.
            const float a = p.x / 100, b = p.y / 50;
            ASSERT_TRUE(a >= 0 && a <= 1 && b >= 0 && b <= 1) << c.shape;
            // Shape 1 is the ellipse that touches the region's edges, 2 the diamond between the
            // edge midpoints, 3 the diagonal from corner to corner. For the diamond, (90, 10)
            // would give 0.4 + 0.3 = 0.7, above 0.5, and fail. Shape 0 has only the box check. The
            // small margins absorb float rounding.
            if (c.shape == 1) {
                ASSERT_LE((a - 0.5f) * (a - 0.5f) + (b - 0.5f) * (b - 0.5f), 0.25f + 1e-5f);
            } else if (c.shape == 2) {
                ASSERT_LE(std::fabs(a - 0.5f) + std::fabs(b - 0.5f), 0.5f + 1e-5f);
            } else if (c.shape == 3) {
                ASSERT_NEAR(a, b, 1e-5);
            }
        }
    }
}

TEST_F(ParticleTest, NegativeBurstsAndStreamsAreChances) {
    const int32_t e = part_emitter_create_direct(system_);
    // A burst of -4 makes one particle with a chance of one in four. Over 400 bursts that averages
    // 100 with a standard deviation near 9, so the limits of 60 and 140 leave more than four
    // deviations on each side.
    for (int i = 0; i < 400; ++i) part_emitter_burst_direct(system_, e, type_, -4);
    EXPECT_GT(Count(), 60);  // about 100
    EXPECT_LT(Count(), 140);
    // Bursts create at once and do not age what they make; no update has run here.
    for (const CParticle& p : ParticleSystem_Get(system_)->particles) ASSERT_EQ(p.age, 0);
}

TEST_F(ParticleTest, StreamsBurstEveryUpdateOnlyFromEmittersInUse) {
    const int32_t e = part_emitter_create_direct(system_);
    part_emitter_stream_direct(system_, e, type_, 3);
    Update(2);
    EXPECT_EQ(Count(), 6);
    part_emitter_destroy_direct(system_, e);
    // This call prints nothing: the text compared at the end holds only the messages of the last
    // two calls. An index that was once created is accepted even after its emitter is destroyed.
    part_emitter_stream_direct(system_, e, type_, 5);  // stored, but the emitter makes nothing
    Update();
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(part_emitter_create_direct(system_), e);
    // The stream of 5 stored while the emitter was destroyed must not come to life when its slot
    // is reused.
    EXPECT_EQ(ParticleSystem_Get(system_)->emitters[size_t(e)].stream_number, 0);
    part_emitter_stream_direct(system_, 7, type_, 1);
    part_emitter_stream_direct(system_ + 1, e, type_, 1);
    // Messages are captured back to back with no separator, and only the system message ends in an
    // exclamation mark.
    EXPECT_EQ(debug_,
              "part_emitter_stream :: specified emitter does not exist"
              "part_emitter_stream :: particle system does not exist!");
}

TEST_F(ParticleTest, MissingSystemOrTypeCreatesNothingAndSaysSo) {
    part_particles_create_direct(system_ + 1, 0, 0, type_, 1);
    part_particles_create_direct(system_, 0, 0, type_ + 1, 2);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(debug_,
              "part_particles_create :: particle system does not exist!"
              "part_particles_create :: particle type does not exist!");
    // Queries on a missing system fall back to a harmless value: 0 particles, or emitter index -1.
    EXPECT_EQ(part_particles_count_direct(-1), 0);
    EXPECT_EQ(part_emitter_create_direct(99), -1);
}

TEST_F(ParticleTest, ParticlesOfADestroyedTypeOnlyAgeAndDie) {
    part_type_speed_direct(type_, 1, 1, 0, 0);
    part_type_life_direct(type_, 3, 3);
    part_particles_create_direct(system_, 5, 5, type_, 1);
    // The particle got its life of 3 when created, so it still dies on the third update. Movement
    // depends on the type being there, so x stays at 5 despite the speed of 1.
    part_type_destroy_direct(type_);
    Update(2);
    EXPECT_EQ(At(0).x, 5);
    EXPECT_EQ(At(0).age, 2);
    Update();
    EXPECT_EQ(Count(), 0);
}

// Particles made during an update join the list at age 0 and are first aged by the next one. The
// first update ages the parent to 1 and adds a step child. The second ages that child to 1, kills
// the parent at 2 and adds its two death children. The dying parent makes no further step child,
// or the count would be 4.
TEST_F(ParticleTest, StepAndDeathSpawnsWaitForTheNextUpdate) {
    const int32_t child = part_type_create_direct();
    part_type_life_direct(type_, 2, 2);
    part_type_death_direct(type_, 2, child);
    part_type_step_direct(type_, 1, child);
    part_particles_create_direct(system_, 7, 8, type_, 1);
    Update();
    ASSERT_EQ(Count(), 2);  // the parent and its step child
    EXPECT_EQ(At(1).type, child);
    EXPECT_EQ(At(1).age, 0);
    EXPECT_EQ(At(1).x, 7);
    Update();
    EXPECT_EQ(Count(), 3);  // the first child and two from the death
    EXPECT_EQ(At(0).age, 1);
    EXPECT_EQ(At(2).age, 0);
}

TEST_F(ParticleTest, SpawningLoopsEndEveryUpdateAndStopAtTheSystemCap) {
    // A type of life 1 that dies into two of itself.
    part_type_life_direct(type_, 1, 1);
    part_type_death_direct(type_, 2, type_);
    part_particles_create_direct(system_, 0, 0, type_, 1);
    // Without a cap the count doubles each update, from 1 to 2^20. If new particles were aged in
    // the update that made them, each would die and spawn again at once, and that update would not
    // end.
    for (int i = 0; i < 20; ++i) {  // past 2^17
        Update();
        ASSERT_LE(Count(), kMaxParticlesPerSystem);
    }
    EXPECT_GT(Count(), 0);
    // Two long-lived types that make each other every step fill the system and stop there.
    const int32_t other = part_type_create_direct(), third = part_type_create_direct();
    part_type_step_direct(other, 3, third);
    part_type_step_direct(third, 3, other);
    part_particles_clear_direct(system_);
    part_particles_create_direct(system_, 0, 0, other, 1);
    for (int i = 0; i < 40 && Count() < kMaxParticlesPerSystem; ++i) Update();
    EXPECT_EQ(Count(), kMaxParticlesPerSystem);
    // With the system full and nothing dying, a further update must neither add nor drop a
    // particle.
    Update();
    EXPECT_EQ(Count(), kMaxParticlesPerSystem);
    part_particles_clear_direct(system_);
    // The largest int32_t, far beyond the cap. The call has to fill the room there is and stop;
    // the emitter burst below must do the same.
    part_particles_create_direct(system_, 0, 0, other, 0x7FFFFFFF);
    EXPECT_EQ(Count(), kMaxParticlesPerSystem);
    part_particles_clear_direct(system_);
    part_emitter_burst_direct(system_, part_emitter_create_direct(system_), other, 0x7FFFFFFF);
    EXPECT_EQ(Count(), kMaxParticlesPerSystem);
}

// The refusal happens per particle and update, not when the setter is called: two particles and
// one update give two reports. They go to the error handler, not to the debug console.
TEST_F(ParticleTest, StepTypeOfItsOwnTypeIsReportedAndMakesNothing) {
    part_type_step_direct(type_, 1, type_);
    part_particles_create_direct(system_, 0, 0, type_, 2);
    Update();
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(g_particle_reports,
              std::vector<std::string>(2, "Error: a particle cannot spawn another of the same type"));
}

TEST_F(ParticleTest, CreateColourFixesTheColourOfOneColourTypes) {
    part_particles_create_colour_direct(system_, 0, 0, type_, 0x123456, 2);
    Update();
    // The update must not put back the type's own colour, white by default, since in mode 0 the
    // particle keeps the one it was created with.
    EXPECT_EQ(At(1).colour, 0x123456u);
    part_type_colour_rgb_direct(type_, 10, 10, 20, 20, 30, 30);
    part_particles_create_direct(system_, 0, 0, type_, 1);
    // Ranges with equal ends make the random colour predictable, and show the packing: red in the
    // low byte, then green, then blue.
    EXPECT_EQ(At(2).colour, 10u + 20u * 256 + 30u * 65536);
}

TEST_F(ParticleTest, SystemsAndAutomaticUpdate) {
    const int32_t manual = part_system_create_direct();
    part_system_automatic_update_direct(manual, false);
    part_particles_create_direct(system_, 0, 0, type_, 1);
    part_particles_create_direct(manual, 0, 0, type_, 1);
    // Steps the systems that have automatic update on; the manual one keeps its particle at age 0.
    ParticleSystem_UpdateAll();
    EXPECT_EQ(At(0).age, 1);
    EXPECT_EQ(ParticleSystem_Get(manual)->particles[0].age, 0);
    part_system_position_direct(manual, 3, 4);
    part_system_clear_direct(manual);
    EXPECT_EQ(part_particles_count_direct(manual), 0);
    // Clearing resets the settings as well as the particles: the position returns to 0 and
    // automatic update is switched back on.
    EXPECT_TRUE(ParticleSystem_Get(manual)->automatic_update);
    EXPECT_EQ(ParticleSystem_Get(manual)->x, 0);
    part_system_destroy_direct(system_);
    EXPECT_FALSE(part_system_exists_direct(system_));
    // The freed id is handed out again, though a system with another id is still in use.
    EXPECT_EQ(part_system_create_direct(), system_);
}

}  // namespace
