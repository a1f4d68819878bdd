// Barrier, static-pressure, repulsive and reactive particles, and links made after a group is
// filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/instance.h"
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
            ASSERT_EQ(bind(i->x == 100 ? box_fixture(40, 10, 0) : box_fixture(10, 80, 0), i), 0);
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

}  // namespace
