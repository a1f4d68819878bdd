/*
 * Drives the particle builtins by script name and checks what they return, what they report and
 * what the world's particle system holds afterwards. Most tests build a room with a physics world,
 * set the particle radius, then make single particles or bracket shape calls between begin and end
 * to make a group. Coordinates are pixels with y growing downwards, and the radius has to be set
 * before a group is filled because the fill grid follows it. Indices and slots are checked by
 * exact value, so the order of creation inside a test matters. Flagged particles leave during a
 * step, which is why deletions are followed by steps() before counting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/buffer/buffer_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/object/instance.h"
#include "engine/physics/physics_particles.h"
#include "engine/physics/physics_particles_builtins.h"
#include "engine/physics/physics_world.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_tables.h"
#include "tests/engine/physics/physics_particles_fixture.h"

namespace {

TEST_F(PhysicsParticlesTest, AParticleFallsUnderGravityAndRestsOnAStaticBox) {
    Floor();
    call("physics_particle_set_radius", nullptr, {3.0});
    EXPECT_FLOAT_EQ(real("physics_particle_get_radius", nullptr), 3.0f);
    ASSERT_EQ(create(100, 100), 0);
    // Free fall first: v += g dt, then x += v dt, at 60 steps a second and 30 px a metre.
    steps(10);
    // Velocity is updated before position, so step k moves g * dt * dt * k and ten steps sum to 55
    // of those: 10 / 3600 * 55 * 30 = 4.58 px. The continuous formula g * t * t / 2 would give
    // 4.17 px, well outside the 0.01 tolerance, so this also pins the order of integration.
    const double dt = 1.0 / 60, fallen = 10 * dt * dt * (10 * 11 / 2) * 30;
    EXPECT_NEAR(at(0).y, 100 + fallen, 0.01);
    EXPECT_FLOAT_EQ(at(0).x, 100);
    // The remaining fall of under 87 px takes well under a second at this gravity, so 120 steps in
    // total leave more than a second to settle.
    steps(110);
    // At rest on the box top (190), its radius and the outline's skin above it.
    const float rest = at(0).y;
    // With Box2D's stock polygon radius of 0.01 m the skin is 0.3 px, giving a rest height near
    // 186.7. The tolerance is smaller than the skin, so leaving the skin out would fail here.
    EXPECT_NEAR(rest, 190 - 3 - b2_polygonRadius * 30, 0.05);
    // Half a second more shows that the particle is really at rest and was not sampled at the
    // turning point of a bounce.
    steps(30);
    EXPECT_NEAR(at(0).y, rest, 0.05);
    EXPECT_NEAR(world()->particles().particle(0)->velocity.y, 0, 0.05);
}

TEST_F(PhysicsParticlesTest, AFastParticleDoesNotPassThroughAThinBox) {
    Floor(30, 50, 1);
    call("physics_particle_set_radius", nullptr, {2.0});
    // 3,000 px a second: 50 px a step, against a box 2 px thick.
    real("physics_particle_create", nullptr, {0.0, 100.0, 100.0, 0.0, 3000.0, 0xFFFFFF, 1.0, 0.0});
    steps(20);
    // The box top is at y 199. A smaller y means the particle is still above it, and more than 190
    // means it reached the box and did not bounce far back.
    EXPECT_LT(at(0).y, 199.0f);
    EXPECT_GT(at(0).y, 190.0f);
}

// One way to describe a group's shape: the calls are replayed in order between begin and end, and
// count is the number of particles the group must then hold.
struct ShapeCase {
    const char* what;
    std::vector<std::pair<const char*, std::vector<ScriptValue>>> calls;
    int32_t count;
};

class ParticleShapeTest : public PhysicsParticlesTest, public ::testing::WithParamInterface<ShapeCase> {};

// Radius 4 px gives a fill grid of 6 px through the group's origin.
TEST_P(ParticleShapeTest, AGroupFromAShapeHoldsTheGridPointsInsideIt) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(100, 50);
    for (const auto& c : GetParam().calls) call(c.first, nullptr, c.second);
    const int32_t g = end();
    // Rows that expect no particles also get slot 0: a group without a usable shape is still
    // created and still takes a slot.
    ASSERT_EQ(g, 0);
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(g)}), GetParam().count);
    EXPECT_EQ(count(), GetParam().count);
    // The rows that expect nothing have no particle 0 to look at.
    if (GetParam().count > 0) {
        EXPECT_FLOAT_EQ(at(0).x - 100, std::round(at(0).x - 100));
        // The position is the point given to begin and not the mean of the particles. The triangle
        // shows the difference: its six particles average 4 px to the right of and below the
        // origin.
        EXPECT_EQ(real("physics_particle_group_get_x", nullptr, {double(g)}), 100);
        EXPECT_EQ(real("physics_particle_group_get_y", nullptr, {double(g)}), 50);
    }
}

// The counts follow from the 6 px grid. Box arguments are half sizes, so 15 by 9 holds x at -12,
// -6, 0, 6, 12 and y at -6, 0, 6, which is 15 points. A circle of 10 holds the origin, four points
// at distance 6 and four at 8.49, while 12 is outside. The triangle holds rows of 3, 2 and 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapeTest,
    ::testing::Values(ShapeCase{"box", {{"physics_particle_group_box", {15.0, 9.0}}}, 15},
                      ShapeCase{"circle", {{"physics_particle_group_circle", {10.0}}}, 9},
                      ShapeCase{"negative_circle", {{"physics_particle_group_circle", {-10.0}}}, 9},
                      ShapeCase{"zero_box_is_one_pixel", {{"physics_particle_group_box", {0.0, 0.0}}}, 1},
                      ShapeCase{"triangle",
                                {{"physics_particle_group_polygon", {}},
                                 {"physics_particle_group_add_point", {0.0, 0.0}},
                                 {"physics_particle_group_add_point", {15.0, 0.0}},
                                 {"physics_particle_group_add_point", {0.0, 15.0}}},
                                6},
                      ShapeCase{"two_points_fill_nothing",
                                {{"physics_particle_group_polygon", {}},
                                 {"physics_particle_group_add_point", {0.0, 0.0}},
                                 {"physics_particle_group_add_point", {15.0, 0.0}}},
                                0},
                      ShapeCase{"points_after_a_circle_are_ignored",
                                {{"physics_particle_group_circle", {10.0}},
                                 {"physics_particle_group_add_point", {40.0, 40.0}}},
                                9},
                      ShapeCase{"no_shape", {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsParticlesTest, ANinthPolygonPointIsIgnored) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(0, 0);
    call("physics_particle_group_polygon", nullptr, {});
    // An octagon, then a far point that would widen it.
    for (int k = 0; k < 8; ++k) {
        // Corners lie 45 degrees apart on a circle of radius 20, so the eight points use up the
        // polygon's limit.
        const double a = k * 3.14159265 / 4;
        call("physics_particle_group_add_point", nullptr, {20 * std::cos(a), 20 * std::sin(a)});
    }
    // Ending a group leaves its definition in place, so the point added next goes to the same
    // polygon and the second end builds from it again.
    const int32_t g1 = end();
    call("physics_particle_group_add_point", nullptr, {200.0, 0.0});
    const int32_t g2 = end();
    EXPECT_NE(g1, g2);
    // Without this check, two empty groups would satisfy the equality below.
    EXPECT_GT(real("physics_particle_group_count", nullptr, {double(g1)}), 0);
    // Had the ninth point been accepted, the outline would reach x 200 instead of 20 and take in
    // many more grid points.
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(g2)}),
              real("physics_particle_group_count", nullptr, {double(g1)}));
}

TEST_F(PhysicsParticlesTest, WallParticlesStayWhileOthersFall) {
    Empty();
    call("physics_particle_set_radius", nullptr, {0.25});
    const int32_t wall = create(10, 10, kWall);
    // 40 px from the wall particle and far beyond the 0.5 px diameter, so neither affects the
    // other.
    const int32_t water = create(50, 10);
    steps(30);
    EXPECT_EQ(at(wall).y, 10);
    EXPECT_GT(at(water).y, 10.4);
}

TEST_F(PhysicsParticlesTest, AZombieFlagRemovesTheParticleAtTheNextStep) {
    Empty();
    // The categories run 1, 2, 1, 2, which the two category calls below rely on.
    for (int i = 0; i < 4; ++i) create(10 * i, 0, 0, i % 2 + 1);
    call("physics_particle_set_flags", nullptr, {0.0, kZombie});
    // Setting the flag only marks the particle; it is still counted until the step runs.
    EXPECT_EQ(count(), 4);
    steps(1);
    EXPECT_EQ(count(), 3);
    call("physics_particle_set_category_flags", nullptr, {2.0, kZombie});
    steps(1);
    EXPECT_EQ(count(), 1);  // index 0 (category 1) went first, then the two of category 2
    // The last particle has category 1, yet category 0 reaches it: 0 is not matched literally
    // here.
    call("physics_particle_set_category_flags", nullptr, {0.0, kZombie});
    steps(1);
    EXPECT_EQ(count(), 0);
}

// A block of particles settles on the floor; how far it spreads depends on its flags.
TEST_F(PhysicsParticlesTest, ViscousWaterSpreadsLessThanWater) {
    std::vector<float> spreads;
    for (double flags : {0.0, kViscous}) {
        SCOPED_TRACE(flags);
        // Both passes run inside one test body, so the fixture is torn down and set up by hand to
        // give the second a fresh world. gtest's own SetUp before and TearDown after keep the
        // calls paired. Without this the second group would not get slot 0 and the first block
        // would still be on the floor.
        TearDown();
        SetUp();
        Floor(30, 1000, 10);
        call("physics_particle_set_radius", nullptr, {2.0});
        begin(100, 160, flags);
        call("physics_particle_group_box", nullptr, {9.0, 24.0});
        ASSERT_EQ(end(), 0);
        const int32_t n = count();
        ASSERT_GT(n, 50);
        steps(150);
        // No particle may be lost while settling, otherwise the two spreads would compare
        // different amounts of water.
        ASSERT_EQ(count(), n);
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_LT(at(i).y, 190.0f) << "particle " << i << " went through the floor";
            ASSERT_GT(at(i).y, 120.0f) << "particle " << i << " flew off";
        }
        spreads.push_back(spread());
    }
    // Index 0 is plain water and index 1 viscous, in loop order. The 1.1 asks for a clear
    // difference instead of rounding noise.
    EXPECT_GT(spreads[0], spreads[1] * 1.1f) << "water " << spreads[0] << ", viscous " << spreads[1];
}

// Two particles half a diameter apart: too few neighbours for water to feel pressure, while
// powder pushes them apart.
TEST_F(PhysicsParticlesTest, PowderPushesCloseNeighboursApartWhereWaterRests) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {2.0});
    create(0, 0);
    create(2, 0);
    // The powder pair has the same 2 px gap but sits 100 px away, so the pairs cannot touch. Its
    // particles are indices 2 and 3.
    create(100, 0, kPowder);
    create(102, 0, kPowder);
    steps(10);
    EXPECT_FLOAT_EQ(at(1).x - at(0).x, 2);
    EXPECT_GT(at(3).x - at(2).x, 3);
    EXPECT_FLOAT_EQ(at(0).y, 0);
}

TEST_F(PhysicsParticlesTest, DeletingAGroupLeavesNothingNamingIt) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(0, 0);
    call("physics_particle_group_box", nullptr, {15.0, 9.0});
    // The second end reuses the open definition, so both groups hold 15 particles at the same
    // places.
    const int32_t a = end(), b = end();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(count(), 30);
    call("physics_particle_group_delete", nullptr, {double(a)});
    // Asked before any step: the slot already answers like an empty one, with 0 and not the -1
    // that stands for a missing world.
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(a)}), 0);
    EXPECT_EQ(real("physics_particle_group_get_mass", nullptr, {double(a)}), 0);
    steps(1);
    EXPECT_EQ(count(), 15);
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(b)}), 15);
    EXPECT_EQ(end(), 0);  // the lowest empty slot again
    // A group whose particles all go is dropped by itself and its slot named nothing.
    call("physics_particle_delete_region_box", nullptr, {0.0, 0.0, 100.0, 100.0});
    steps(1);
    EXPECT_EQ(count(), 0);
    // Slots 0 and 1 have held groups and slot 2 has not; all three must read the same.
    for (int32_t g = 0; g < 3; ++g) {
        EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(g)}), 0) << g;
        EXPECT_EQ(real("physics_particle_group_get_x", nullptr, {double(g)}), 0) << g;
    }
    EXPECT_EQ(end(), 0);
}

// A group is made with begin_flags, optionally given set_flags and emptied, then stepped. The last
// fields say what must be left in slot 0 and in the world.
struct GroupFlagCase {
    const char* what;
    double begin_flags;
    double set_flags;  // -1: left as made
    bool delete_all;   // every particle deleted by a region
    bool named;        // the slot still names the group after a step
    // flags_after is 0 when the slot has been freed, since an empty slot reads as no flags.
    int32_t particles, flags_after;
};

class ParticleGroupFlagTest : public PhysicsParticlesTest,
                              public ::testing::WithParamInterface<GroupFlagCase> {};

TEST_P(ParticleGroupFlagTest, TheGroupFlagsDecideWhatTheNextStepLeaves) {
    const GroupFlagCase& c = GetParam();
    Empty(0);
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(0, 0, 0, 0, c.begin_flags);
    call("physics_particle_group_box", nullptr, {15.0, 9.0});
    ASSERT_EQ(end(), 0);
    ASSERT_EQ(count(), 15);
    // 0 is a valid set of flags, so a negative number marks the rows that skip the call.
    if (c.set_flags >= 0) call("physics_particle_set_group_flags", nullptr, {0.0, c.set_flags});
    if (c.delete_all) call("physics_particle_delete_region_box", nullptr, {0.0, 0.0, 100.0, 100.0});
    steps(2);
    EXPECT_EQ(count(), c.particles);
    EXPECT_EQ(world()->particles().group(0) != nullptr, c.named);
    EXPECT_EQ(real("physics_particle_get_group_flags", nullptr, {0.0}), c.flags_after);
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {0.0}), c.named ? c.particles : 0);
    // This covers both outcomes. While the group lives, each particle must point to it; when it
    // was destroyed but its particles stayed, group(0) is null and each particle's pointer must be
    // null too, not left at the old group.
    for (int32_t i = 0; i < count(); ++i)
        EXPECT_EQ(world()->particles().particle(i)->group, world()->particles().group(0)) << i;
    // The next group takes the slot when it is free.
    EXPECT_EQ(end(), c.named ? 1 : 0);
}

// In the last row kSolid + kNeedsUpdateDepth goes in and 1, which is kSolid alone, comes out: the
// step consumes the request and keeps the lasting flag. In the row before it the group goes while
// all 15 particles stay.
INSTANTIATE_TEST_SUITE_P(
    Flags, ParticleGroupFlagTest,
    ::testing::Values(
        GroupFlagCase{"emptied_group_goes", 0, -1, true, false, 0, 0},
        GroupFlagCase{"emptied_group_that_can_be_empty_stays", kCanBeEmpty, -1, true, true, 0, 4},
        GroupFlagCase{"group_made_empty_that_can_be_empty_stays", 0, kCanBeEmpty, true, true, 0, 4},
        GroupFlagCase{"group_to_be_destroyed_leaves_its_particles_single", kSolid, kSolid + kWillBeDestroyed,
                      false, false, 15, 0},
        GroupFlagCase{"depth_update_request_is_cleared", 0, kSolid + kNeedsUpdateDepth, false, true, 15, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsParticlesTest, TheWorldTakesItsParticlesAndGroupsWithIt) {
    Empty();
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(0, 0);
    call("physics_particle_group_box", nullptr, {15.0, 9.0});
    end();
    create(50, 50);
    steps(2);
    // Dropping the world while it holds a group and a lone particle covers destruction of both
    // kinds.
    Run_Room->physics_world.reset();
    physics_reports().clear();
    EXPECT_EQ(count(), -1);
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {0.0}), -1);
    // One report for each of the two queries above; the list was cleared after the reset so that
    // nothing earlier is counted.
    EXPECT_EQ(physics_reports().size(), 2u);
}

TEST_F(PhysicsParticlesTest, JoiningMovesBsParticlesIntoAAndEmptiesBsSlot) {
    Empty(0);
    call("physics_particle_set_radius", nullptr, {4.0});
    begin(0, 0);
    call("physics_particle_group_circle", nullptr, {10.0});
    const int32_t a = end();
    create(500, 500);  // a lone particle between the groups
    // No shape call follows, because begin leaves the earlier shape in place: B is another circle
    // of 9, centred on x 200.
    begin(200, 0);
    const int32_t b = end();
    call("physics_particle_group_join", nullptr, {double(a), double(b)});
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(a)}), 18);
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(b)}), 0);
    // A's particles lie together, so its centre is the middle of both circles.
    EXPECT_FLOAT_EQ(real("physics_particle_group_get_centre_x", nullptr, {double(a)}), 100);
    // A group is a run of indices, first to first + count. Before the join A held 0 to 8, the lone
    // particle 9 and B 10 to 18, so the lone one must end up outside the joined run. Every index
    // in the run has to point back to A.
    const ParticleGroup* g = world()->particles().group(a);
    ASSERT_NE(g, nullptr);
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        EXPECT_EQ(world()->particles().particle(i)->group, g);
    // Besides showing that B's slot is free, this makes a third circle of 9, which the final count
    // includes.
    EXPECT_EQ(end(), b);
    // An empty group made before more particles still takes all of B's.
    begin(0, 0);
    // Starting a polygon and adding no points replaces the circle carried over from above, so the
    // next group is empty.
    call("physics_particle_group_polygon", nullptr, {});
    const int32_t empty = end();
    create(600, 600);
    // Here the receiving group has no particles, and others were created after it, so its own run
    // gives no useful place to append to.
    call("physics_particle_group_join", nullptr, {double(empty), double(a)});
    EXPECT_EQ(real("physics_particle_group_count", nullptr, {double(empty)}), 18);
    // 18 joined, 9 in the third circle and the 2 lone particles make 29; joining creates and
    // removes none.
    EXPECT_EQ(count(), 29);  // the last end above made a third circle of 9
}

TEST_F(PhysicsParticlesTest, TheSlotTableGrowsAtTheFirstSecondFourthAndSeventhGroup) {
    Empty(0);
    begin(0, 0);
    std::vector<int32_t> sizes;
    // No shape is set, so these groups hold no particles. No step runs either, so none is dropped
    // for being empty and each end takes a new slot.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(end(), i);
        sizes.push_back(world()->particles().slot_count());
    }
    // The table grows only when a group finds it full: 0 to 1, 1 to 3, 3 to 6 and 6 to 10 slots.
    EXPECT_EQ(sizes, (std::vector<int32_t>{1, 3, 3, 6, 6, 6, 10}));
}

TEST_F(PhysicsParticlesTest, RegionDeletesTakeOnlyTheParticlesInside) {
    Empty(0);
    for (int x = 0; x < 10; ++x) create(10 * x, 0);
    call("physics_particle_delete_region_circle", nullptr, {0.0, 0.0, 15.0});    // 0 and 10
    call("physics_particle_delete_region_box", nullptr, {40.0, 0.0, 5.0, 1.0});  // 40 (35 .. 45)
    // The polygon is passed as a list of alternating x and y values. Four corners make a rectangle
    // from x 60 to 75 and y -5 to 5; the particle at 60 is on its edge and still counts as inside.
    const int32_t list = call_ds_list_create();
    for (double v : {60.0, -5.0, 75.0, -5.0, 75.0, 5.0, 60.0, 5.0, 999.0}) {  // 60 and 70; odd value dropped
        ScriptValue value(v);
        ds_list_get(list)->add(&value);
    }
    call("physics_particle_delete_region_poly", nullptr, {double(list)});
    // One step carries out all three deletions.
    steps(1);
    std::vector<float> left;
    for (int32_t i = 0; i < count(); ++i) left.push_back(at(i).x);
    // The comparison is ordered, so the survivors must also keep their order of creation.
    EXPECT_EQ(left, (std::vector<float>{20, 30, 50, 80, 90}));
    call("physics_particle_delete_region_poly", nullptr, {double(list + 1)});
    EXPECT_EQ(physics_reports().back(), "Data structure with index does not exist.");
}

TEST_F(PhysicsParticlesTest, DataExportWritesTheChosenFieldsAndKeepsThePosition) {
    Empty(0);
    create(30, 60, 0, 7, 255, 1);     // pure red
    create(90, 120, 0, 9, 255, 1.5);  // alpha byte 382 & 255
    // Two records of 12 bytes after an offset of 4 need 28 bytes, so 64 leaves room to spare.
    const int32_t buffer = buffer_new(64, BUFFER_FIXED, 1);
    IBuffer* b = buffer_get(buffer);
    b->Seek(0, 4);
    // The 2 selects the position, two floats, and the 8 the colour, four bytes. Writing starts at
    // the buffer's current position, so particle 0 fills bytes 4 to 15 and particle 1 bytes 16 to
    // 27.
    EXPECT_EQ(real("physics_particle_get_data", nullptr, {double(buffer), 2.0 + 8.0}), -1);
    EXPECT_EQ(b->m_position, 4);
    float xy[2];
    uint32_t colour;
    std::memcpy(xy, b->m_data + 4, 8);
    std::memcpy(&colour, b->m_data + 12, 4);
    EXPECT_EQ(xy[0], 30);
    EXPECT_EQ(xy[1], 60);
    // The colour goes in with red in its low byte and comes out with alpha on top and red next, so
    // 255 becomes 0xFFFF0000.
    EXPECT_EQ(colour, 0xFFFF0000u);
    // Particle 1 starts at 4 + 12 = 16 and its colour follows 8 bytes of position, at 24. Its
    // alpha of 1.5 * 255 gives 382, whose low byte is 126, or 0x7E.
    std::memcpy(&colour, b->m_data + 24, 4);
    EXPECT_EQ(colour, 0x7EFF0000u);
    // One particle: its category alone.
    b->Seek(0, 0);
    real("physics_particle_get_data_particle", nullptr, {1.0, double(buffer), 16.0});
    int32_t category;
    std::memcpy(&category, b->m_data, 4);
    EXPECT_EQ(category, 9);
    // An index equal to the count writes nothing.
    std::memset(b->m_data, 0xAB, 64);
    // Filling the buffer with a pattern first makes a stray write visible, even one of zeros.
    // Index 2 is one past the last particle, and the call after it tries a negative index.
    real("physics_particle_get_data_particle", nullptr, {2.0, double(buffer), 31.0});
    real("physics_particle_get_data_particle", nullptr, {-1.0, double(buffer), 31.0});
    EXPECT_TRUE(std::all_of(b->m_data, b->m_data + 64, [](uint8_t c) { return c == 0xAB; }));
    physics_reports().clear();
    real("physics_particle_get_data", nullptr, {double(buffer + 1), 2.0});
    EXPECT_EQ(physics_reports(), std::vector<std::string>{"Illegal Buffer Index"});
    buffer_free(buffer);
}

struct TextCase {
    const char* builtin;
    std::vector<ScriptValue> args;
    // The function name in the message, which is not always the builtin's own:
    // physics_particle_set_flags, for one, reports physics_particle_group_delete. The table pins
    // the text as produced, so a change to either side must be made in both.
    const char* reported;
    double result;
};

class ParticleTextTest : public PhysicsParticlesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ParticleTextTest, WithoutAWorldEachReportsItsTextAndGivesItsDefault) {
    // A plain room without a physics world, so each builtin takes its early way out before its
    // arguments matter.
    room("rm");
    Load();
    ASSERT_EQ(world(), nullptr);
    const TextCase& c = GetParam();
    const ScriptValue r = call(c.builtin, nullptr, c.args);
    ASSERT_EQ(physics_reports().size(), 1u);
    EXPECT_EQ(physics_reports()[0],
              std::string(c.reported) + "() The current room does not have a physics world representation");
    // NaN never compares equal, even to itself, so it can mark the rows whose builtin returns no
    // number. For those the kind of the result is checked instead of its value.
    if (std::isnan(c.result))
        EXPECT_NE(r.kind, VALUE_REAL);
    else
        EXPECT_EQ(r.real, c.result);
}

const double kNone = NAN;
INSTANTIATE_TEST_SUITE_P(
    Texts, ParticleTextTest,
    ::testing::Values(
        TextCase{"physics_particle_create",
                 {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0},
                 "physics_particle_create",
                 -1},
        TextCase{"physics_particle_count", {}, "physics_particle_count", -1},
        TextCase{"physics_particle_group_end", {}, "physics_particle_group_end", -1},
        TextCase{"physics_particle_delete", {0.0}, "physics_particle_delete", kNone},
        TextCase{"physics_particle_set_flags", {0.0, 1.0}, "physics_particle_group_delete", kNone},
        TextCase{"physics_particle_set_category_flags", {0.0, 1.0}, "physics_particle_group_delete", kNone},
        TextCase{"physics_particle_set_group_flags", {0.0, 1.0}, "physics_particle_group_delete", kNone},
        TextCase{"physics_particle_get_group_flags", {0.0}, "physics_particle_create", -1},
        TextCase{"physics_particle_group_get_ang_vel", {0.0}, "physics_particle_group_get_x", -1},
        TextCase{"physics_particle_group_get_centre_y", {0.0}, "physics_particle_group_get_centre_y", -1},
        TextCase{"physics_particle_set_density", {1.0}, "physics_particle_set_radius", kNone},
        TextCase{"physics_particle_draw", {0.0, 0.0, 0.0, 0.0}, "physics_particles_draw", kNone},
        TextCase{"physics_particle_draw_ext",
                 {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0},
                 "physics_particles_draw",
                 kNone},
        TextCase{"physics_particle_get_data", {0.0, 2.0}, "physics_particle_data", -1},
        TextCase{
            "physics_particle_get_data_particle", {0.0, 0.0, 2.0}, "physics_particle_get_data_particle", -1},
        TextCase{"physics_particle_get_max_count", {}, "physics_particle_max_count", -1},
        TextCase{"physics_particle_get_radius", {}, "physics_particle_radius", -1},
        TextCase{"physics_particle_get_density", {}, "physics_particle_density", -1},
        TextCase{"physics_particle_get_damping", {}, "physics_particle_damping", -1},
        TextCase{"physics_particle_get_gravity_scale", {}, "physics_particle_gravity_scale", -1}),
    [](const auto& info) { return std::string(info.param.builtin); });

TEST_F(PhysicsParticlesTest, AllFortyFourNamesAreRegistered) {
    std::vector<std::string> names;
    // Searching backwards from position 0 can match only at the start of the name, so this tests
    // for a prefix.
    for (const Entry& e : builtins())
        if (e.name.rfind("physics_particle", 0) == 0) names.push_back(e.name);
    // This must stop the test on failure, because front() and back() on an empty vector are
    // undefined. They also fix the order of registration.
    ASSERT_EQ(names.size(), 44u);
    EXPECT_EQ(names.front(), "physics_particle_create");
    EXPECT_EQ(names.back(), "physics_particle_set_gravity_scale");
}

TEST_F(PhysicsParticlesTest, TheMaximumCountCapsCreation) {
    Empty(0);
    call("physics_particle_set_max_count", nullptr, {2.0});
    EXPECT_EQ(real("physics_particle_get_max_count", nullptr), 2);
    EXPECT_EQ(create(0, 0), 0);
    EXPECT_EQ(create(10, 0), 1);
    // At the limit the new particle is refused with -1, and the count below shows that no older
    // one was dropped to make room.
    EXPECT_EQ(create(20, 0), -1);
    EXPECT_EQ(count(), 2);
}

}  // namespace
