/*
 * Checks how particle systems are picked by depth: the queries for the greatest depth and the next
 * one below it, and the pass that draws a single depth. The fixture starts with no systems and
 * hooks a callback into g_particle that records each drawn system in g_drawn, then unhooks it so
 * that later tests do not call it.
 */
#include "engine/particle/particle_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/particle/particle_state.h"
#include "engine/particle/particle_system.h"

namespace {

std::vector<int32_t> g_drawn;
void Drawn(int32_t system) {
    g_drawn.push_back(system);
}

class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        part_system_destroy_all_direct();
        g_drawn.clear();
        g_particle.system_drawn = &Drawn;
    }
    void TearDown() override {
        g_particle.system_drawn = nullptr;
        part_system_destroy_all_direct();
    }
};

TEST_F(ParticleDrawTest, DepthQueriesWalkTheAutomaticallyDrawnSystemsDownward) {
    EXPECT_EQ(Particle_SystemsMaxDepth(), kNoParticleDepth);
    const int32_t a = part_system_create_direct(), b = part_system_create_direct();
    const int32_t hidden = part_system_create_direct();
    part_system_depth_direct(a, 5);
    part_system_depth_direct(b, -3);
    part_system_depth_direct(hidden, 100);
    part_system_automatic_draw_direct(hidden, false);
    // The system at 100 is passed over because its automatic drawing is off.
    EXPECT_EQ(Particle_SystemsMaxDepth(), 5);
    EXPECT_EQ(Particle_SystemsDepthBelow(5), -3);
    EXPECT_EQ(Particle_SystemsDepthBelow(-3), kNoParticleDepth);
    part_system_destroy_direct(a);
    EXPECT_EQ(Particle_SystemsMaxDepth(), -3);
}

TEST_F(ParticleDrawTest, DrawAtDepthTakesSystemsWithinAHundredthInIndexOrder) {
    const int32_t a = part_system_create_direct(), b = part_system_create_direct();
    const int32_t c = part_system_create_direct(), d = part_system_create_direct();
    part_system_depth_direct(a, 10.005f);
    part_system_depth_direct(b, 10.02f);
    part_system_depth_direct(c, 10);
    part_system_depth_direct(d, 10);
    part_system_automatic_draw_direct(d, false);
    Particle_SystemsDrawAtDepth(10);
    // a is 0.005 away and is taken, b at 0.02 is too far, and d matches exactly but is not drawn
    // automatically.
    EXPECT_EQ(g_drawn, (std::vector<int32_t>{a, c}));
}

}  // namespace
