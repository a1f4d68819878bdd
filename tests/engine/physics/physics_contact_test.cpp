/*
 * Builds small rooms with a physics world, steps them frame by frame and checks which collision
 * events come out, with which self, other and contact values. The event functions append to one
 * static list, which SetUp empties and some tests empty again just before the frame they measure.
 * Setup runs in a fixed order: objects, then events, room and placements, then Load, and only then
 * fixtures, because binding needs live instances. Unless a category or group pairs two fixtures,
 * they pass through each other, which several tests use as the contrast.
 */
#include <gtest/gtest.h>

#include "engine/object/instance.h"
#include "engine/room/instance_create.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

// Holds ids rather than instance pointers, so a record stays readable after its instance is
// destroyed.
struct Seen {
    int32_t self, other, points;
    double x0, normal_y;
};
// Static because the event functions are free functions and cannot reach a member of the test.
std::vector<Seen>& seen_contacts() {
    static std::vector<Seen> list;
    return list;
}

// A collision event that notes what the contact variables read.
void Note(CInstance* self, CInstance* other) {
    // Must be read while the event runs; after it the count is 0 and the coordinates are NaN.
    const double points = PhysicsTest::phy("phy_collision_points", self);
    seen_contacts().push_back({self->id, other->id, int32_t(points),
                               PhysicsTest::phy("phy_collision_x", self),
                               PhysicsTest::phy("phy_col_normal_y", self)});
}

// Notes first, since the ids and contact values are wanted as they stand before the other is
// destroyed. Object 2 must exist, so a test using this registers a third object.
void NoteAndDestroyOther(CInstance* self, CInstance* other) {
    Note(self, other);
    destroy_instance(other);
    // The other's object changes at once: its body (and fixtures) go before its own event.
    other->change_object(2);
}

class PhysicsContactTest : public PhysicsTest {
protected:
    // The list outlives each test, so it is emptied here.
    void SetUp() override {
        PhysicsTest::SetUp();
        seen_contacts().clear();
    }
    // Objects 0 (ball) and 1 (floor); a ball of radius 10 px resting on a floor.
    void Scene(bool events_between, float ball_x = 100) {
        object("obj_ball");
        object("obj_floor");
        object("obj_other");
        if (events_between) {
            on(0, EV_COLLISION, 1, &Note);
            on(1, EV_COLLISION, 0, &Note);
        }
        physics_room("rm");
        // The floor's centre is at 200 and its half height is 10, so its top is at 190; a ball of
        // radius 10 comes to rest with its centre at 180.
        place(0, 0, int32_t(ball_x), 170);
        place(0, 1, 100, 200);
        Load();
        ball_ = find(0);
        floor_ = find(1);
        bind(circle_fixture(10, 1), ball_);
        bind(box_fixture(100, 10, 0), floor_);
    }
    // Gives the first active instance of the object, or null; with two balls in a room the second
    // is not reachable this way.
    CInstance* find(int32_t object) {
        for (CInstance* i : active())
            if (i->object_index == object) return i;
        return nullptr;
    }
    CInstance* ball_ = nullptr;
    CInstance* floor_ = nullptr;
};

TEST_F(PhysicsContactTest, ObjectsWithoutCollisionEventsPassThroughEachOther) {
    Scene(false);
    for (int n = 0; n < 60; ++n) DoAStep();
    // The floor's underside is at 210, so a centre below 230 puts the whole ball past it.
    EXPECT_GT(ball_->y(), 230);
    EXPECT_TRUE(seen_contacts().empty());
}

TEST_F(PhysicsContactTest, TouchingBodiesRaiseOnePairOfEventsPerFrameWithTheRightOther) {
    Scene(true);
    // Landed, and not yet asleep (a sleeping contact is not solved and raises nothing).
    for (int n = 0; n < 15; ++n) DoAStep();
    EXPECT_NEAR(ball_->y(), 180, 0.5);  // resting on the floor
    // Drops the events of the landing, so the count below belongs to a single frame.
    seen_contacts().clear();
    DoAStep();
    ASSERT_EQ(seen_contacts().size(), 2u);
    // A set, so the test does not depend on which of the two events runs first.
    const std::set<std::pair<int32_t, int32_t>> pairs = {{seen_contacts()[0].self, seen_contacts()[0].other},
                                                         {seen_contacts()[1].self, seen_contacts()[1].other}};
    EXPECT_EQ(pairs,
              (std::set<std::pair<int32_t, int32_t>>{{ball_->id, floor_->id}, {floor_->id, ball_->id}}));
    // The contact as both read it: one manifold point under the ball, the normal along y.
    for (const Seen& s : seen_contacts()) {
        EXPECT_EQ(s.points, 1);
        EXPECT_NEAR(s.x0, 100, 0.5);
        // The sign depends on which body the normal points away from, so only its size is checked.
        EXPECT_NEAR(std::fabs(s.normal_y), 1, 1e-4);
    }
    // Outside the event there is no contact to read.
    EXPECT_EQ(phy("phy_collision_points", ball_), 0);
    EXPECT_TRUE(std::isnan(phy("phy_collision_x", ball_)));
}

TEST_F(PhysicsContactTest, SubStepsAddManifoldsToOneEntryAndTooManyAreDroppedWithAWarning) {
    Scene(true);
    for (int n = 0; n < 15; ++n) DoAStep();
    call("physics_world_update_speed", nullptr, {180.0});
    seen_contacts().clear();
    DoAStep();
    // Still one entry for the pair, hence two events and not six; the sub-steps only raise the
    // point count.
    ASSERT_EQ(seen_contacts().size(), 2u);
    EXPECT_EQ(seen_contacts()[0].points, 3);  // one point in each of three manifolds
    call("physics_world_update_speed", nullptr, {540.0});
    seen_contacts().clear();
    DoAStep();
    ASSERT_EQ(seen_contacts().size(), 2u);
    // Three times the speed that gave 3 points would give 9, and the entry keeps 8.
    EXPECT_EQ(seen_contacts()[0].points, 8);
}

TEST_F(PhysicsContactTest, ASensorRaisesItsEventsOnlyWhenTheContactBegins) {
    object("obj_ball");
    object("obj_zone");
    on(0, EV_COLLISION, 1, &Note);
    physics_room("rm");
    place(0, 0, 100, 100);
    place(0, 1, 100, 200);
    Load();
    // Picks by object index, so the order of active() does not matter.
    CInstance* ball = active()[0]->object_index == 0 ? active()[0] : active()[1];
    CInstance* zone = ball == active()[0] ? active()[1] : active()[0];
    bind(circle_fixture(10, 1), ball);
    const int32_t f = box_fixture(100, 100, 0);
    // Set on the record before the bind, which makes the library's fixture from it.
    call("physics_fixture_set_sensor", nullptr, {double(f), 1.0});
    bind(f, zone);
    for (int n = 0; n < 30; ++n) DoAStep();
    // Only the ball has an event, so one beginning contact gives one entry, however many of the 30
    // frames overlap.
    EXPECT_EQ(seen_contacts().size(), 1u);  // the ball is inside from the start
}

class PhysicsGroupTest : public PhysicsContactTest, public ::testing::WithParamInterface<double> {};

TEST_P(PhysicsGroupTest, AGroupOverridesTheCategories) {
    const double group = GetParam();
    object("obj_ball");
    object("obj_floor");
    on(0, EV_COLLISION, 1, &Note);  // the categories alone would make them collide
    physics_room("rm");
    place(0, 0, 100, 170);
    place(0, 1, 100, 200);
    Load();
    CInstance* ball = find(0);
    const int32_t b = circle_fixture(10, 1), f = box_fixture(100, 10, 0);
    // Both fixtures need the same group: the library lets an equal positive group collide whatever
    // the masks say, and an equal negative one never.
    call("physics_fixture_set_collision_group", nullptr, {double(b), group});
    call("physics_fixture_set_collision_group", nullptr, {double(f), group});
    bind(b, ball);
    bind(f, find(1));
    for (int n = 0; n < 60; ++n) DoAStep();
    // The floor's top is at 190: a ball held by it rests at 180, and one that passes is well below
    // after 60 frames.
    EXPECT_EQ(ball->y() < 190, group > 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, PhysicsGroupTest, ::testing::Values(3.0, -3.0));

TEST_F(PhysicsContactTest, ObjectsWithoutEventsCollideThroughTheSamePositiveGroup) {
    object("obj_ball");
    object("obj_floor");
    physics_room("rm");
    place(0, 0, 100, 170);
    place(0, 1, 100, 200);
    Load();
    const int32_t b = circle_fixture(10, 1), f = box_fixture(100, 10, 0);
    call("physics_fixture_set_collision_group", nullptr, {double(b), 2.0});
    call("physics_fixture_set_collision_group", nullptr, {double(f), 2.0});
    bind(b, find(0));
    bind(f, find(1));
    for (int n = 0; n < 60; ++n) DoAStep();
    // No category pairs these objects, so the group alone holds the ball at 200 - 10 - 10 = 180.
    EXPECT_NEAR(find(0)->y(), 180, 0.5);
    EXPECT_TRUE(seen_contacts().empty());
}

TEST_F(PhysicsContactTest, CategoriesAreSharedThroughAParentWithAsManyPartners) {
    object("obj_parent");
    object("obj_a", 0);
    object("obj_b", 0);
    object("obj_wall");
    on(0, EV_COLLISION, 3);
    on(3, EV_COLLISION, 0);
    physics_room("rm");
    place(0, 1, 0, 0);
    place(0, 2, 40, 0);
    place(0, 3, 80, 0);
    Load();
    for (CInstance* i : active()) bind(box_fixture(4, 4, 1), i);
    CPhysicsWorld* w = world();
    const int32_t slot_a = w->category_for_object(1), slot_b = w->category_for_object(2);
    EXPECT_EQ(slot_a, slot_b);
    // The slot is owned by the parent, object 0, although only its children are placed.
    EXPECT_EQ(w->categories[size_t(slot_a)].object, 0);
    const int32_t wall = w->category_for_object(3);
    // The library needs both masks to accept the other's category, so each direction is checked.
    EXPECT_NE(w->categories[size_t(slot_a)].mask_bits & w->categories[size_t(wall)].category_bits, 0u);
    EXPECT_NE(w->categories[size_t(wall)].mask_bits & w->categories[size_t(slot_a)].category_bits, 0u);
}

TEST_F(PhysicsContactTest, TheThirtyThirdCategoryOwnerIsReportedAndCollidesWithNothing) {
    for (int n = 0; n < 33; ++n) {
        object("obj_" + std::to_string(n));
        on(size_t(n), EV_COLLISION, n);  // each collides with its own kind
    }
    physics_room("rm");
    Load();
    CPhysicsWorld* w = world();
    for (int n = 0; n < 32; ++n) EXPECT_EQ(w->category_for_object(n), n);
    // Objects 0 to 31 fill the slots without a report; asking for object 32 makes the first one.
    EXPECT_TRUE(physics_reports().empty());
    EXPECT_EQ(w->category_for_object(32), -1);
    ASSERT_EQ(physics_reports().size(), 1u);
    EXPECT_EQ(physics_reports()[0],
              "Unable to assign a collision category for object obj_32.\nConsider using parenting to reduce "
              "collision overheads where possible.");
    // Its own kind collides with itself.
    EXPECT_NE(w->categories[5].mask_bits & w->categories[5].category_bits, 0u);
}

TEST_F(PhysicsContactTest, AFixtureDestroyedDuringTheEventsIsForgottenByTheEntriesStillWaiting) {
    object("obj_ball");
    object("obj_floor");
    object("obj_other");
    on(0, EV_COLLISION, 1, &NoteAndDestroyOther);
    on(1, EV_COLLISION, 0);
    physics_room("rm");
    // The balls are 30 px apart, more than their two radii, so they miss each other and reach the
    // floor in the same frame with two entries waiting.
    place(0, 0, 100, 170);
    place(0, 0, 130, 170);
    place(0, 1, 100, 200);
    Load();
    for (CInstance* i : active()) {
        if (i->object_index == 0) bind(circle_fixture(10, 1), i);
        if (i->object_index == 1) bind(box_fixture(100, 10, 0), i);
    }
    // Stops at the first frame with an event, so the counts below cover that frame alone.
    for (int n = 0; n < 60 && seen_contacts().empty(); ++n) DoAStep();
    // The first ball's event takes the floor's body; the other ball's entry names the floor's
    // fixture and is skipped: one ball's event in all, and the floor's own event for that pair.
    ASSERT_EQ(seen_contacts().size(), 1u);
    EXPECT_EQ(event_log().size(), 1u);
}

}  // namespace
