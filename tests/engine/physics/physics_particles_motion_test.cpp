// Particles and bodies pushing each other, rigid and solid groups, the linked flags and colour
// mixing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/instance.h"
#include "engine/physics/physics_instance.h"
#include "tests/engine/physics/physics_particles_fixture.h"

namespace {

class ParticleMotionTest : public PhysicsParticlesTest {
protected:
    // Every pair's distance, pixels.
    std::vector<float> distances(int32_t first, int32_t n) {
        std::vector<float> d;
        for (int32_t i = first; i < first + n; ++i)
            for (int32_t j = i + 1; j < first + n; ++j) d.push_back(b2Distance(at(i), at(j)));
        return d;
    }
    // The farthest particle from the particles' mean, pixels.
    float reach() {
        b2Vec2 mean(0, 0);
        for (int32_t i = 0; i < count(); ++i) mean += at(i);
        mean *= 1.0f / float(count());
        float far = 0;
        for (int32_t i = 0; i < count(); ++i) far = std::max(far, b2Distance(at(i), mean));
        return far;
    }
    // A fixture in collision group 1, so it meets every other body.
    int32_t solid_box(float half_width, float half_height, float density) {
        const int32_t f = box_fixture(half_width, half_height, density);
        call("physics_fixture_set_collision_group", nullptr, {double(f), 1.0});
        return f;
    }
    static b2Body* body(CInstance* i) {
        return i->physics_object() != nullptr ? i->physics_object()->body : nullptr;
    }
};

struct PoolCase {
    const char* what;
    float box_density;
    bool water;
    float highest, lowest;  // the range of the box's resting centre y
};

class ParticlePoolTest : public ParticleMotionTest, public ::testing::WithParamInterface<PoolCase> {};

// A basin 120 px wide with its floor top at y 200, at 30 px a metre; a 30 x 15 px box dropped in.
TEST_P(ParticlePoolTest, ABoxDroppedInTheBasinRestsWhereItsDensityPutsIt) {
    const PoolCase& c = GetParam();
    object("obj_wall");
    object("obj_box");
    physics_room("rm", 0, 10, 30);
    place(0, 0, 100, 210);
    place(0, 0, 30, 150);
    place(0, 0, 170, 150);
    place(0, 1, 100, 120);
    Load();
    CInstance* box = nullptr;
    for (CInstance* i : active()) {
        if (i->object_index == 1) {
            box = i;
            ASSERT_EQ(bind(solid_box(15, 7.5f, c.box_density), i), 0);
        } else {
            ASSERT_EQ(bind(i->x() == 100 ? solid_box(80, 10, 0) : solid_box(10, 60, 0), i), 0);
        }
    }
    ASSERT_NE(box, nullptr);
    call("physics_particle_set_radius", nullptr, {3.0});
    if (c.water) {
        begin(100, 178);
        call("physics_particle_group_box", nullptr, {57.0, 20.0});
        end();
        ASSERT_GT(count(), 200);
    }
    steps(240);
    EXPECT_GT(box->y(), c.highest);
    EXPECT_LT(box->y(), c.lowest);
    // No particle left the basin or was left inside the box that came down on it.
    const b2Fixture* outline = body(box)->GetFixtureList();
    for (int32_t i = 0; i < count(); ++i) {
        ASSERT_LT(at(i).y, 200) << "particle " << i;
        ASSERT_FALSE(outline->TestPoint(world()->particles().particle(i)->position)) << "particle " << i;
    }
}

// The water's top is near 158 and the floor holds the box at 192.5.
INSTANTIATE_TEST_SUITE_P(Pool, ParticlePoolTest,
                         ::testing::Values(PoolCase{"empty_basin", 0.3f, false, 191, 194},
                                           PoolCase{"light_box_floats", 0.3f, true, 150, 178},
                                           PoolCase{"heavy_box_sinks", 4.0f, true, 185, 194}),
                         [](const auto& info) { return std::string(info.param.what); });

// A deep column of small particles: 40 layers of radius 2 px at 30 px a metre, 120 px of water in a
// channel 30 px wide, settles into the channel and comes to rest there.
TEST_F(ParticleMotionTest, ADeepColumnOfSmallParticlesSettlesWithoutBlowingApart) {
    object("obj_wall");
    physics_room("rm", 0, 10, 30);
    place(0, 0, 100, 210);
    place(0, 0, 75, 100);
    place(0, 0, 125, 100);
    Load();
    for (CInstance* i : active())
        ASSERT_EQ(bind(i->x() == 100 ? box_fixture(40, 10, 0) : box_fixture(10, 110, 0), i), 0);
    call("physics_particle_set_radius", nullptr, {2.0});
    begin(100, 139);
    call("physics_particle_group_box", nullptr, {14.0, 60.0});
    end();
    const int32_t n = count();
    ASSERT_GE(n, 350);
    float top = 200;
    for (int32_t i = 0; i < n; ++i) top = std::min(top, at(i).y);
    for (int step = 0; step < 600; ++step) {
        DoAStep();
        for (int32_t i = 0; i < n; ++i) {
            const b2Vec2 p = at(i);
            // Nothing is thrown up out of the pile or out of the channel.
            ASSERT_GT(p.y, top - 4) << "particle " << i << " at step " << step;
            ASSERT_LT(p.y, 200) << "particle " << i << " at step " << step;
            ASSERT_GT(p.x, 85) << "particle " << i << " at step " << step;
            ASSERT_LT(p.x, 115) << "particle " << i << " at step " << step;
        }
    }
    // At rest: the fastest particle moves less than a pixel a step.
    float fastest = 0;
    for (int32_t i = 0; i < n; ++i)
        fastest = std::max(fastest, world()->particles().particle(i)->velocity.Length() * 30 / 60);
    EXPECT_LT(fastest, 1.0f);
}

TEST_F(ParticleMotionTest, AStreamOfParticlesHandsItsMomentumToABody) {
    object("obj_box");
    physics_room("rm", 0, 0, 30);
    place(0, 0, 150, 100);
    Load();
    CInstance* box = active()[0];
    ASSERT_EQ(bind(box_fixture(10, 10, 1), box), 0);
    call("physics_particle_set_radius", nullptr, {2.0});
    begin(60, 100, 0, 0, 0, 300);
    call("physics_particle_group_box", nullptr, {12.0, 6.0});
    const int32_t g = end();
    const float m = world()->particles().particle_mass();
    auto momentum = [&] {
        b2Vec2 sum = body(box)->GetMass() * body(box)->GetLinearVelocity();
        for (int32_t i = 0; i < count(); ++i) sum += m * world()->particles().particle(i)->velocity;
        return sum;
    };
    const b2Vec2 before = momentum();
    ASSERT_GT(before.x, 0);
    steps(60);
    EXPECT_GT(body(box)->GetLinearVelocity().x, 0.1f * before.x / body(box)->GetMass());
    EXPECT_GT(box->x(), 152);
    EXPECT_LT(real("physics_particle_group_get_vel_x", nullptr, {double(g)}), 200);
    const b2Vec2 after = momentum();
    EXPECT_NEAR(after.x, before.x, 0.05f * before.x);
    EXPECT_NEAR(after.y, before.y, 0.05f * before.x);
}

// A box group dropped on a corner onto the floor: a rigid one keeps every distance between its
// particles and comes to rest on a side; a water one does not.
TEST_F(ParticleMotionTest, ARigidGroupKeepsItsShapeAndTipsOntoASide) {
    for (double flags : {kRigid, 0.0}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        Floor(30, 1000, 10);
        call("physics_particle_set_radius", nullptr, {3.0});
        begin(100, 120, 0, 30, flags);
        call("physics_particle_group_box", nullptr, {20.0, 12.0});
        const int32_t g = end();
        const int32_t n = count();
        ASSERT_GT(n, 30);
        const std::vector<float> start = distances(0, n);
        steps(200);
        ASSERT_EQ(count(), n);
        const std::vector<float> now = distances(0, n);
        float change = 0;
        for (size_t k = 0; k < start.size(); ++k) change = std::max(change, std::fabs(now[k] - start[k]));
        float lowest = 0;
        for (int32_t i = 0; i < n; ++i) lowest = std::max(lowest, at(i).y);
        if (flags == kRigid) {
            EXPECT_LT(change, 0.01f);
            EXPECT_NEAR(lowest, 190 - 3, 1.5);
            const double angle = real("physics_particle_group_get_angle", nullptr, {double(g)});
            EXPECT_NEAR(std::remainder(angle, 90.0), 0, 2) << angle;
            EXPECT_GT(real("physics_particle_group_get_y", nullptr, {double(g)}), 150);
        } else {
            EXPECT_GT(change, 5);
            EXPECT_LT(lowest, 190);
        }
    }
}

struct SpinCase {
    const char* what;
    double flags, group_flags;
    float most, least;  // bounds of the reach after spinning, over the reach before
};

class ParticleSpinTest : public ParticleMotionTest, public ::testing::WithParamInterface<SpinCase> {};

// A square group spun at 120 degrees a second without gravity: water flies apart, while links,
// cohesion or rigidity hold it together.
TEST_P(ParticleSpinTest, ASpunGroupHoldsTogetherByItsFlags) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {2.0});
    begin(0, 0, GetParam().flags, 0, GetParam().group_flags, 0, 120);
    call("physics_particle_group_box", nullptr, {9.0, 9.0});
    end();
    ASSERT_EQ(count(), 49);
    const float before = reach();
    steps(120);
    EXPECT_LT(reach(), GetParam().most * before);
    EXPECT_GT(reach(), GetParam().least * before);
}

INSTANTIATE_TEST_SUITE_P(Flags, ParticleSpinTest,
                         ::testing::Values(SpinCase{"water", 0, 0, 100, 2},
                                           SpinCase{"spring", kSpring, 0, 1.3f, 0.8f},
                                           SpinCase{"elastic", kElastic, 0, 1.3f, 0.8f},
                                           SpinCase{"tensile", kTensile, 0, 1.3f, 0.5f},
                                           SpinCase{"rigid", 0, kRigid, 1.001f, 0.999f}),
                         [](const auto& info) { return std::string(info.param.what); });

// A spring block hangs from its top row of walls: gravity stretches it, and without gravity it
// draws back toward its rest length.
TEST_F(ParticleMotionTest, ASpringGroupReturnsTowardItsRestLength) {
    Empty(100);
    call("physics_particle_set_radius", nullptr, {2.0});
    begin(0, 0, kSpring);
    call("physics_particle_group_box", nullptr, {9.0, 9.0});
    end();
    ASSERT_EQ(count(), 49);  // 7 rows of 7, 3 px apart
    for (int32_t i = 0; i < 7; ++i) call("physics_particle_set_flags", nullptr, {double(i), kSpring + kWall});
    auto length = [&] {
        float top = 0, bottom = 0;
        for (int32_t i = 0; i < 7; ++i) {
            top += at(i).y;
            bottom += at(42 + i).y;
        }
        return (bottom - top) / 7;
    };
    const float rest = length();
    EXPECT_FLOAT_EQ(rest, 18);
    steps(120);
    const float loaded = length() - rest;
    EXPECT_GT(loaded, 1);
    EXPECT_LT(loaded, 10);
    call("physics_world_gravity", nullptr, {0.0, 0.0});
    steps(120);
    EXPECT_LT(std::fabs(length() - rest), loaded / 4);
}

// A water block thrown at a resting block, 2.5 px a step with a particle diameter of 4 px: it
// runs in among plain water, while a solid block keeps its particles at a distance.
TEST_F(ParticleMotionTest, ASolidGroupKeepsOtherParticlesOut) {
    std::vector<float> closest;
    for (double solid : {0.0, kSolid}) {
        SCOPED_TRACE(solid);
        TearDown();
        SetUp();
        Empty(0);
        call("physics_particle_set_radius", nullptr, {2.0});
        begin(0, 0, 0, 0, 0, 150);
        call("physics_particle_group_box", nullptr, {9.0, 9.0});
        const int32_t thrown = end();
        begin(30, 0, 0, 0, solid);
        call("physics_particle_group_box", nullptr, {9.0, 9.0});
        const int32_t resting = end();
        float nearest = INFINITY;
        for (int k = 0; k < 60; ++k) {
            steps(1);
            const ParticleGroup* a = world()->particles().group(thrown);
            const ParticleGroup* b = world()->particles().group(resting);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            for (int32_t i = a->first; i < a->first + a->count; ++i)
                for (int32_t j = b->first; j < b->first + b->count; ++j)
                    nearest = std::min(nearest, b2Distance(at(i), at(j)));
        }
        closest.push_back(nearest);
        // The blocks met and the thrown one handed on its motion.
        EXPECT_GT(real("physics_particle_group_get_vel_x", nullptr, {double(resting)}), 20);
    }
    EXPECT_LT(closest[0], 1.2f);
    EXPECT_GT(closest[1], 1.75f);
}

struct MixCase {
    double flags_a, flags_b;
    bool mixed;
};

class ParticleMixTest : public ParticleMotionTest, public ::testing::WithParamInterface<MixCase> {};

// Red and blue neighbours: both must mix for their colours to meet.
TEST_P(ParticleMixTest, ColoursMixOnlyBetweenMixingParticles) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {2.0});
    create(0, 0, GetParam().flags_a, 0, 0x0000FF);
    create(3, 0, GetParam().flags_b, 0, 0xFF0000);
    create(50, 0, kColourMixing, 0, 0x00FF00);  // no neighbour: keeps its colour
    steps(5);
    const ParticleColour a = world()->particles().particle(0)->colour;
    const ParticleColour b = world()->particles().particle(1)->colour;
    const ParticleColour alone = world()->particles().particle(2)->colour;
    EXPECT_EQ(alone.g, 255);
    EXPECT_EQ(a.g + b.g, 0);
    EXPECT_EQ(a.a, 255);
    if (GetParam().mixed) {
        EXPECT_NEAR(a.r, 128, 1);
        EXPECT_NEAR(a.b, 128, 1);
        EXPECT_NEAR(b.r, 128, 1);
        EXPECT_NEAR(b.b, 128, 1);
        EXPECT_EQ(a.r + b.r, 255);
    } else {
        EXPECT_EQ(a.r, 255);
        EXPECT_EQ(a.b, 0);
        EXPECT_EQ(b.r, 0);
        EXPECT_EQ(b.b, 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ParticleMixTest,
                         ::testing::Values(MixCase{kColourMixing, kColourMixing, true},
                                           MixCase{kColourMixing + kViscous, kColourMixing, true},
                                           MixCase{kColourMixing, 0, false}, MixCase{0, 0, false}));

}  // namespace
