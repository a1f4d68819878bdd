// Barrier, static-pressure, repulsive and reactive particles, and links made after a group is
// filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/instance.h"
#include "engine/physics/physics_instance.h"
#include "tests/engine/physics/physics_particles_fixture.h"

namespace {

class ParticleFlagsTest : public PhysicsParticlesTest {
protected:
    int32_t box(double x, double y, double half_width, double half_height, double flags = 0,
                double group_flags = 0, double xv = 0) {
        begin(x, y, flags, 0, group_flags, xv);
        call("physics_particle_group_box", nullptr, {half_width, half_height});
        return end();
    }
    // The nearest particles of two groups, pixels.
    float closest(int32_t a, int32_t b) {
        const ParticleGroup* ga = world()->particles().group(a);
        const ParticleGroup* gb = world()->particles().group(b);
        EXPECT_NE(ga, nullptr);
        EXPECT_NE(gb, nullptr);
        float nearest = INFINITY;
        if (ga == nullptr || gb == nullptr) return nearest;
        for (int32_t i = ga->first; i < ga->first + ga->count; ++i)
            for (int32_t j = gb->first; j < gb->first + gb->count; ++j)
                nearest = std::min(nearest, b2Distance(at(i), at(j)));
        return nearest;
    }
};

// Water thrown at a column of wall particles 3 px apart at 12 px a step, three particle diameters:
// it jumps between plain wall particles but not between barrier ones.
TEST_F(ParticleFlagsTest, ABarrierStopsWaterPassingBetweenItsParticles) {
    for (double barrier : {0.0, kBarrier}) {
        SCOPED_TRACE(barrier);
        TearDown();
        SetUp();
        Empty(0);
        call("physics_particle_set_radius", nullptr, {2.0});
        const int32_t wall = box(30, 0, 1, 45, kWall + barrier);
        const int32_t water = box(0, 0, 6, 6, 0, 0, 720);
        ASSERT_EQ(world()->particles().group(wall)->count, 31);
        steps(60);
        const ParticleGroup* g = world()->particles().group(water);
        ASSERT_NE(g, nullptr);
        int32_t through = 0;
        for (int32_t i = g->first; i < g->first + g->count; ++i) through += at(i).x > 30 ? 1 : 0;
        if (barrier != 0)
            EXPECT_EQ(through, 0);
        else
            EXPECT_GT(through, g->count / 2);
        // The wall stays put either way.
        const ParticleGroup* w = world()->particles().group(wall);
        for (int32_t i = w->first; i < w->first + w->count; ++i) ASSERT_FLOAT_EQ(at(i).x, 30);
    }
}

// Two blocks 3 px apart with a particle diameter of 4 px and no gravity: water ones stay as they
// are, repulsive ones (as groups or single particles) push apart beyond a diameter.
TEST_F(ParticleFlagsTest, RepulsiveParticlesKeepApart) {
    for (double flags : {0.0, kRepulsive}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        Empty(0);
        call("physics_particle_set_radius", nullptr, {2.0});
        const int32_t a = box(0, 0, 9, 9, flags);
        const int32_t b = box(21, 0, 9, 9, flags);
        const int32_t single = create(60, 0, flags);
        create(63, 0, flags);
        ASSERT_FLOAT_EQ(closest(a, b), 3);
        steps(60);
        const float singles = b2Distance(at(single), at(single + 1));
        if (flags != 0) {
            EXPECT_GT(closest(a, b), 4);
            EXPECT_GT(singles, 4);
        } else {
            EXPECT_NEAR(closest(a, b), 3, 0.1);
            EXPECT_NEAR(singles, 3, 0.1);
        }
    }
}

// A column 18 px wide and 120 px tall dropped into a channel 28 px wide whose floor top is at
// y 200: without compressing it would settle near 77 px tall. Plain water packs down to below
// 60 px; static pressure keeps it near its volume.
TEST_F(ParticleFlagsTest, StaticPressureKeepsAColumnFromCompressing) {
    for (double flags : {0.0, kStaticPressure}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        object("obj_wall");
        physics_room("rm", 0, 10, 30);
        place(0, 0, 100, 210);
        place(0, 0, 76, 130);
        place(0, 0, 124, 130);
        Load();
        for (CInstance* i : active())
            ASSERT_EQ(bind(i->x() == 100 ? box_fixture(40, 10, 0) : box_fixture(10, 80, 0), i), 0);
        call("physics_particle_set_radius", nullptr, {3.0});
        box(100, 139, 9, 60, flags);
        ASSERT_EQ(count(), 135);
        steps(240);
        std::vector<float> ys;
        for (int32_t i = 0; i < count(); ++i) ys.push_back(at(i).y);
        std::sort(ys.begin(), ys.end());
        // Every particle stays in the channel; the height is read below the few topmost.
        ASSERT_GT(ys.front(), 100);
        ASSERT_LT(ys.back(), 200);
        const float height = 200 - ys[5];
        if (flags != 0) {
            EXPECT_GT(height, 70);
            EXPECT_LT(height, 85);
        } else {
            EXPECT_LT(height, 60);
        }
    }
}

struct LinkCase {
    const char* what;
    double flags_a, flags_b;
    bool singles;   // B is made of single particles
    bool join;      // B joins A
    double gained;  // flags every particle gets afterwards
    bool held;
};

class ParticleLinkTest : public ParticleFlagsTest, public ::testing::WithParamInterface<LinkCase> {};

// Block B, 3 px below block A, hangs from it by the links made later or falls away; A hangs from
// its top row, made walls.
TEST_P(ParticleLinkTest, LinksMadeAfterFillingHold) {
    const LinkCase& c = GetParam();
    Empty(100);
    call("physics_particle_set_radius", nullptr, {2.0});
    // Two blocks of 7 x 7 particles 3 px apart, either groups or single particles.
    int32_t a = -1, b = -1;
    if (c.singles) {
        for (int32_t y = -9; y <= 30; y += 3)
            for (int32_t x = -9; x <= 9; x += 3) create(x, y, y < 12 ? c.flags_a : c.flags_b);
    } else {
        a = box(0, 0, 9, 9, c.flags_a);
        b = box(0, 21, 9, 9, c.flags_b);
    }
    ASSERT_EQ(count(), 98);
    if (c.join) call("physics_particle_group_join", nullptr, {double(a), double(b)});
    if (c.gained != 0) call("physics_particle_set_category_flags", nullptr, {0.0, c.gained});
    for (int32_t i = 0; i < 7; ++i)
        call("physics_particle_set_flags", nullptr, {double(i), c.flags_a + c.gained + kWall});
    steps(120);
    float lowest = -INFINITY;
    for (int32_t i = 0; i < count(); ++i) {
        lowest = std::max(lowest, at(i).y);
        // Reactive particles link once.
        ASSERT_EQ(world()->particles().particle(i)->flags & uint32_t(kReactive), 0u);
    }
    if (c.held)
        EXPECT_LT(lowest, 60);
    else
        EXPECT_GT(lowest, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ParticleLinkTest,
    ::testing::Values(LinkCase{"springs_joined", kSpring, kSpring, false, true, 0, true},
                      LinkCase{"springs_not_joined", kSpring, kSpring, false, false, 0, false},
                      LinkCase{"elastic_joined", kElastic, kElastic, false, true, 0, true},
                      LinkCase{"springs_gained_after_join", 0, 0, false, true, kSpring, true},
                      LinkCase{"water_joined", 0, 0, false, true, 0, false},
                      LinkCase{"single_spring_particles", kSpring, kSpring, true, false, 0, true},
                      LinkCase{"single_water_particles", 0, 0, true, false, 0, false},
                      LinkCase{"reactive_block", kSpring, kSpring + kReactive, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.what); });

// Still water 3 px from a free box's side, nothing moving and no gravity: the crowding the box
// gives the particles beside it pushes the two apart, momentum kept.
TEST_F(ParticleFlagsTest, WaterTouchingABodyPressesOnIt) {
    object("obj_box");
    physics_room("rm", 0, 0, 1);
    place(0, 0, 30, 0);
    Load();
    CInstance* box = active()[0];
    ASSERT_EQ(bind(box_fixture(5, 10, 1), box), 0);
    b2Body* body = box->physics_object()->body;
    call("physics_particle_set_radius", nullptr, {2.0});
    const int32_t water = this->box(13, 0, 9, 9);
    steps(30);
    b2Vec2 momentum(0, 0);
    for (int32_t i = 0; i < count(); ++i) momentum += world()->particles().particle(i)->velocity;
    momentum *= world()->particles().particle_mass();
    const b2Vec2 pushed = body->GetMass() * body->GetLinearVelocity();
    EXPECT_GT(pushed.x, 100);
    EXPECT_NEAR(pushed.x + momentum.x, 0, 1e-3f * pushed.x);
    EXPECT_NEAR(pushed.y + momentum.y, 0, 1e-3f * pushed.x);
    EXPECT_LT(real("physics_particle_group_get_centre_x", nullptr, {double(water)}), 12.9);
}

}  // namespace
