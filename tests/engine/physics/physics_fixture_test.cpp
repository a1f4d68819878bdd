/*
 * Follows a fixture from record to body: first the records' point and shape rules through the
 * direct functions, then binding records to an instance through the built-ins, then bodies made
 * from an object's own physics properties. Failures are checked through the report list as well as
 * the return values, so tests clear that list before the call they measure. The last group also
 * covers a body's life: creation, change of object, destruction and moves between rooms with and
 * without a world.
 */
#include "engine/physics/physics_fixture.h"

#include <gtest/gtest.h>

#include "engine/motion/motion_pass.h"
#include "engine/object/instance.h"
#include "engine/physics/physics_joint.h"
#include "engine/room/instance_create.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

class PhysicsFixtureTest : public PhysicsTest {
protected:
    // A fixture record for the direct operations, deleted with the test.
    CPhysicsFixture* record() {
        // Notes the id and not the pointer, because a test may delete the record before TearDown
        // does.
        CPhysicsFixture* f = physics_fixture_create_direct();
        made_.push_back(f->id);
        return f;
    }
    void TearDown() override {
        // Deleting an id that is already gone only returns false, so records a test deleted itself
        // do no harm here.
        for (int32_t id : made_) physics_fixture_delete_direct(id);
        PhysicsTest::TearDown();
    }
    std::vector<int32_t> made_;
};

TEST_F(PhysicsFixtureTest, IdsCountUpAndAreNeverReused) {
    const int32_t first = record()->id;
    EXPECT_TRUE(physics_fixture_delete_direct(first));
    EXPECT_FALSE(physics_fixture_delete_direct(first));
    // The deleted number is not handed out again: the next record gets first + 1, and looking up
    // the old id finds nothing.
    EXPECT_EQ(record()->id, first + 1);
    EXPECT_EQ(find_physics_fixture(first), nullptr);
}

TEST_F(PhysicsFixtureTest, PolygonPointsMustRunClockwiseAndStayConvex) {
    // With y pointing down, (0,0), (10,0), (10,10) turns clockwise, and swapping the last two
    // points reverses it. Three points on one line do not turn at all and are still accepted at
    // this stage. In the last case the step from (2,2) to (0,10) turns the other way, which makes
    // the outline concave.
    struct Case {
        std::vector<b2Vec2> points;
        bool accepted;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},
        {{{0, 0}, {10, 10}, {10, 0}}, false},
        {{{0, 0}, {5, 0}, {10, 0}}, true},  // on one line
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {{{0, 0}, {10, 0}, {2, 2}, {0, 10}}, false},
    };
    for (const Case& c : cases) {
        physics_reports().clear();
        CPhysicsFixture* f = record();
        physics_fixture_set_polygon_shape_direct(f);
        bool all = true;
        // The call stands before the &&, so the remaining points are still added after one has
        // been refused.
        for (const b2Vec2& p : c.points) all = physics_fixture_add_point_direct(f, p.x, p.y) && all;
        EXPECT_EQ(all, c.accepted);
        EXPECT_EQ(physics_reports().empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(physics_reports()[0], "ERROR: The polygon shape for fixture " + std::to_string(f->id) +
                                                " is concave or ordered anti-clockwise");
        }
    }
}

TEST_F(PhysicsFixtureTest, APolygonTakesEightPointsAndAChainGrowsByHalves) {
    CPhysicsFixture* polygon = record();
    physics_fixture_set_polygon_shape_direct(polygon);
    for (int n = 0; n < 8; ++n) {
        // Steps of 45 degrees, so eight points close the circle and each turn keeps the same
        // direction.
        const float a = float(n) * 3.14159265f / 4;  // clockwise on screen (y down)
        EXPECT_TRUE(physics_fixture_add_point_direct(polygon, std::cos(a), std::sin(a))) << n;
    }
    // The ninth point is refused and leaves the eight stored ones as they were.
    EXPECT_FALSE(physics_fixture_add_point_direct(polygon, 0, 0));
    EXPECT_EQ(polygon->points.size(), 8u);
    CPhysicsFixture* chain = record();
    physics_fixture_set_chain_shape_direct(chain, false);
    std::vector<int32_t> capacities;
    for (int n = 0; n < 13; ++n) {
        EXPECT_TRUE(physics_fixture_add_point_direct(chain, float(n), 0));
        capacities.push_back(chain->point_capacity);
    }
    // Entry n is the capacity after n + 1 points. Eight points fit in 8; the ninth grows it by
    // half to 12, and the thirteenth by half again to 18.
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 12);
    EXPECT_EQ(capacities[11], 12);
    EXPECT_EQ(capacities[12], 18);
}

TEST_F(PhysicsFixtureTest, ShapesReplaceEachOtherAndOnlyPolygonsAndChainsTakePoints) {
    CPhysicsFixture* f = record();
    EXPECT_FALSE(physics_fixture_add_point_direct(f, 1, 1));  // no shape yet
    physics_fixture_set_edge_shape_direct(f, 0, 0, 1, 1);
    // An edge keeps its two ends in the same list that polygons and chains use, yet takes no
    // further points.
    EXPECT_EQ(f->points.size(), 2u);
    EXPECT_FALSE(physics_fixture_add_point_direct(f, 2, 2));
    physics_fixture_set_polygon_shape_direct(f);
    // Setting a shape empties the list; otherwise the edge's ends would become the polygon's first
    // corners.
    EXPECT_TRUE(f->points.empty());
    EXPECT_TRUE(physics_fixture_add_point_direct(f, 5, 5));
    EXPECT_EQ(f->points[0].x, 5);
    physics_fixture_set_circle_shape_direct(f, 2);
    EXPECT_TRUE(f->points.empty());
    EXPECT_FALSE(physics_fixture_add_point_direct(f, 1, 1));
    physics_fixture_set_box_shape_direct(f, 1, 1);
    EXPECT_FALSE(physics_fixture_add_point_direct(f, 1, 1));
}

class PhysicsBindTest : public PhysicsFixtureTest {
protected:
    // Leaves one instance at (50, 50) in a room with a world. Its object has no physics properties
    // of its own, so it has no body until a bind succeeds.
    CInstance* Start() {
        object("obj_thing");
        physics_room("rm");
        place(0, 0, 50, 50);
        Load();
        return active()[0];
    }
};

TEST_F(PhysicsBindTest, OutlinesTheLibraryCannotTakeMakeNoBody) {
    CInstance* a = Start();
    // Three ways to have no area: too few corners, corners on one line, and corners so close that
    // they merge. In the last, 0.01 px is 1/3000 of a metre at 30 pixels per metre, and the
    // library joins points that near.
    struct Case {
        const char* what;
        std::vector<b2Vec2> points;  // pixels
        const char* report;
    } cases[] = {
        {"two points", {{0, 0}, {10, 0}}, "Too few vertices in polygon shape fixture for obj_thing"},
        {"one line", {{0, 0}, {5, 0}, {10, 0}}, "No fixture shape data present for obj_thing\n"},
        {"welded", {{0, 0}, {0.01f, 0}, {0.01f, 0.01f}}, "No fixture shape data present for obj_thing\n"},
    };
    for (const Case& c : cases) {
        physics_reports().clear();
        const int32_t f = int32_t(real("physics_fixture_create", a));
        call("physics_fixture_set_polygon_shape", a, {double(f)});
        for (const b2Vec2& p : c.points) call("physics_fixture_add_point", a, {double(f), p.x, p.y});
        // Cleared a second time so that only what the bind reports is compared, not anything said
        // while points were added.
        physics_reports().clear();
        EXPECT_EQ(real("physics_fixture_bind", a, {double(f), -1.0}), -1) << c.what;
        // A failed bind must leave no empty body behind, so the same instance can serve the next
        // case.
        EXPECT_EQ(a->physics_object(), nullptr) << c.what;
        EXPECT_EQ(physics_reports(), (std::vector<std::string>{c.report})) << c.what;
    }
    // A record without a shape, and a chain of one point, make none either.
    const int32_t bare = int32_t(real("physics_fixture_create", a));
    // Neither of these two binds may attach a body, which the null check after them covers for
    // both.
    EXPECT_EQ(real("physics_fixture_bind", a, {double(bare), -1.0}), -1);
    const int32_t chain = int32_t(real("physics_fixture_create", a));
    call("physics_fixture_set_chain_shape", a, {double(chain), 1.0});
    call("physics_fixture_add_point", a, {double(chain), 1.0, 1.0});
    EXPECT_EQ(real("physics_fixture_bind", a, {double(chain), -1.0}), -1);
    EXPECT_EQ(a->physics_object(), nullptr);
    // A clockwise triangle does.
    const int32_t good = int32_t(real("physics_fixture_create", a));
    call("physics_fixture_set_polygon_shape", a, {double(good)});
    for (const b2Vec2& p : {b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(10, 10)})
        call("physics_fixture_add_point", a, {double(good), p.x, p.y});
    // The first success on this instance, hence index 0: the failed binds before it used up no
    // number.
    EXPECT_EQ(real("physics_fixture_bind", a, {double(good), -1.0}), 0);
    ASSERT_NE(a->physics_object(), nullptr);
    // The record can go; the fixture it made stays.
    call("physics_fixture_delete", a, {double(good)});
    EXPECT_NE(a->physics_object()->body->GetFixtureList(), nullptr);
}

TEST_F(PhysicsBindTest, ChainsAndEdgesBindAndCollide) {
    CInstance* a = Start();
    const int32_t chain = int32_t(real("physics_fixture_create", a));
    call("physics_fixture_set_chain_shape", a, {double(chain), 0.0});
    // The points are (0, 0), (20, 5) and (40, 10), all on one line: no obstacle for a chain,
    // although a polygon like that makes no body.
    for (double x : {0.0, 20.0, 40.0}) call("physics_fixture_add_point", a, {double(chain), x, x / 4});
    EXPECT_EQ(real("physics_fixture_bind", a, {double(chain), -1.0}), 0);
    const int32_t edge = int32_t(real("physics_fixture_create", a));
    call("physics_fixture_set_edge_shape", a, {double(edge), 0.0, 0.0, 30.0, 0.0});
    // The second bind adds to the body the chain made, so its index is 1.
    EXPECT_EQ(real("physics_fixture_bind", a, {double(edge), -1.0}), 1);
    int count = 0;
    // Counts in the library's own list, to show that both fixtures hang on one body.
    for (const b2Fixture* f = a->physics_object()->body->GetFixtureList(); f != nullptr; f = f->GetNext())
        ++count;
    EXPECT_EQ(count, 2);
}

// Bodies from an object's own physics properties.
class PhysicsObjectBodyTest : public PhysicsTest {
protected:
    // The sprite has to be in the project before a test calls Load. It is the first one added, so
    // objects refer to it as sprite 0, and its box ends at 7 because the edges are inclusive.
    void SetUp() override {
        PhysicsTest::SetUp();
        SpriteResource s;
        s.name = "spr_square";
        s.width = s.height = 8;
        s.bboxRight = s.bboxBottom = 7;
        Image frame;
        frame.width = frame.height = 8;
        frame.rgba.assign(8 * 8 * 4, 255);
        s.frames.push_back(frame);
        project_.sprites.push_back(s);
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        Sprite_Reset();
    }
    // Shape 0 is a circle and 1 a box here, with the points in sprite pixels. The returned
    // reference lets a caller set further properties, such as persistent, before Load.
    ObjectResource& physics_object(const std::string& name, int32_t shape,
                                   std::vector<std::pair<float, float>> points) {
        ObjectResource& o = object(name);
        o.sprite = 0;
        o.physics.enabled = true;
        o.physics.shape = shape;
        o.physics.density = 1;
        o.physics.friction = 0.5f;
        o.physics.vertices = std::move(points);
        return o;
    }
};

TEST_F(PhysicsObjectBodyTest, PlacedAndCreatedInstancesGetTheirObjectsBodies) {
    // Circle data is two pairs: the centre (4, 4), then the radius in the first half of the second
    // pair. The third object has only the centre, so its data counts as corrupt.
    physics_object("obj_ball", 0, {{4, 4}, {4, 0}});
    physics_object("obj_crate", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    physics_object("obj_broken", 0, {{4, 4}});
    physics_room("rm");
    place(0, 0, 100, 100);
    place(0, 1, 200, 100);
    place(0, 2, 300, 100);
    Load();
    CInstance* ball = nullptr;
    CInstance* crate = nullptr;
    CInstance* broken = nullptr;
    // The nested conditional chooses which pointer to assign, so each instance is sorted by object
    // index whatever order active() has.
    for (CInstance* i : active()) (i->object_index == 0 ? ball : i->object_index == 1 ? crate : broken) = i;
    ASSERT_NE(ball->physics_object(), nullptr);
    ASSERT_NE(crate->physics_object(), nullptr);
    EXPECT_EQ(broken->physics_object(), nullptr);  // corrupt circle data: no body
    EXPECT_EQ(physics_reports(), (std::vector<std::string>{"Corrupt shape data for obj_broken\n"}));
    const b2Fixture* f = ball->physics_object()->body->GetFixtureList();
    // The library works in metres, so the radius of 4 px reads as 4/30.
    EXPECT_NEAR(f->GetShape()->m_radius, 4.0 / 30, 1e-6);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    // The circle's centre is where the sprite's (4, 4) is.
    EXPECT_NEAR(ball->physics_object()->body->GetPosition().x * 30, 104, 1e-3);
    EXPECT_EQ(ball->physics_object()->body->GetType(), b2_dynamicBody);
    // A crate made while the game runs gets one too, and a change of object rebuilds it.
    CInstance* made = create_instance(1, 50, 50);
    ASSERT_NE(made->physics_object(), nullptr);
    // Object 0 has the circle, so the shape checked below shows that the crate's box was replaced
    // and not kept.
    made->change_object(0);
    ASSERT_NE(made->physics_object(), nullptr);
    EXPECT_EQ(made->physics_object()->body->GetFixtureList()->GetShape()->GetType(), b2Shape::e_circle);
}

TEST_F(PhysicsObjectBodyTest, AnInstanceThatGoesTakesItsBodyOutOfTheWorld) {
    physics_object("obj_crate", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    physics_room("rm");
    place(0, 0, 100, 100);
    place(0, 0, 200, 100);
    Load();
    // Compared as a difference, so bodies the world may hold for itself do not matter.
    const int32_t bodies = world()->library().GetBodyCount();
    ASSERT_NE(active()[0]->physics_object(), nullptr);
    destroy_instance(active()[0]);
    DoAStep();  // the instance is deleted at the end of the step
    EXPECT_EQ(world()->library().GetBodyCount(), bodies - 1);
    // A body left pointing at the deleted instance would show up in these further steps.
    for (int n = 0; n < 3; ++n) DoAStep();  // the world steps on without it
    EXPECT_EQ(active().size(), 1u);
}

TEST_F(PhysicsObjectBodyTest, APersistentInstanceTakesABodyInEachWorldItEnters) {
    physics_object("obj_hero", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}).persistent = true;
    physics_object("obj_rock", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    physics_room("rm_a");
    physics_room("rm_b");
    room("rm_plain");
    place(0, 0, 100, 100);
    place(0, 1, 150, 100);
    place(1, 1, 150, 100);
    Load();
    CInstance* hero = nullptr;
    for (CInstance* i : active())
        if (i->object_index == 0) hero = i;
    ASSERT_NE(hero->physics_object(), nullptr);
    // The instance is looked up by id after each switch, so the test does not lean on a pointer
    // from the previous room.
    const int32_t id = hero->id;
    // The anchors are the positions where the two instances were placed.
    const double joint =
        real("physics_joint_distance_create", hero, {-1.0, 1.0, 100.0, 100.0, 150.0, 100.0, 0.0});
    ASSERT_GT(joint, 0);
    for (int n = 0; n < 5; ++n) DoAStep();
    switch_room(1);
    CInstance* carried = InstanceStore::find(id);
    ASSERT_NE(carried, nullptr);
    ASSERT_NE(carried->physics_object(), nullptr);
    // Holding a body is not enough: it has to belong to the new room's world, since the old
    // world's bodies end with it.
    EXPECT_EQ(carried->physics_object()->world, world());
    EXPECT_EQ(find_physics_joint(int32_t(joint)), nullptr);  // gone with the first world
    for (int n = 0; n < 5; ++n) DoAStep();
    EXPECT_GT(carried->y(), 100);  // falling in the new world
    // Into a room without a world: no body; and back into one: a body again.
    switch_room(2);
    EXPECT_EQ(InstanceStore::find(id)->physics_object(), nullptr);
    DoAStep();
    switch_room(0);
    ASSERT_NE(InstanceStore::find(id)->physics_object(), nullptr);
    // Compares the library's world as well, so a body kept from an earlier visit would not pass.
    EXPECT_EQ(InstanceStore::find(id)->physics_object()->body->GetWorld(), &world()->library());
}

TEST_F(PhysicsObjectBodyTest, OverlapIsTestedAtTheGivenPlaceAgainstTheTargetsBodies) {
    physics_object("obj_a", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    physics_object("obj_b", 1, {{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    // No gravity, so nothing pulls the target away from where it was placed.
    physics_room("rm", 0, 0);
    place(0, 0, 0, 0);
    place(0, 1, 100, 100);
    Load();
    CInstance* a = active()[0]->object_index == 0 ? active()[0] : active()[1];
    // The squares are 8 px wide with their origin at a corner. From 96 the caller reaches 104 and
    // overlaps the target's 100 to 108; from 80 it reaches only 88.
    EXPECT_EQ(real("physics_test_overlap", a, {96.0, 96.0, 0.0, 1.0}), 1);
    EXPECT_EQ(real("physics_test_overlap", a, {80.0, 80.0, 0.0, 1.0}), 0);
    EXPECT_EQ(real("physics_test_overlap", a, {0.0, 0.0, 0.0, -1.0}), 1);  // the caller itself
    // At (90, 104) the square stops 2 px short of the target; turned by -45 degrees about its
    // corner its far corner reaches 1.3 px into it.
    EXPECT_EQ(real("physics_test_overlap", a, {90.0, 104.0, 0.0, 1.0}), 0);
    EXPECT_EQ(real("physics_test_overlap", a, {90.0, 104.0, -45.0, 1.0}), 1);
    // Turned the other way, the far corner swings along y, and the square reaches only about 90 +
    // 5.7 = 95.7 in x, short of 100.
    EXPECT_EQ(real("physics_test_overlap", a, {90.0, 104.0, 45.0, 1.0}), 0);
}

TEST_F(PhysicsObjectBodyTest, ARoomWithAWorldRaisesNoCollisionEventsFromOverlappingSprites) {
    // Makes objects 0 and 1 for the plain room, then 2 and 3 for the room with a world, so each
    // room has its own pair and its own event.
    for (bool physics : {false, true}) {
        ObjectResource& a = object(physics ? "obj_a2" : "obj_a");
        a.sprite = 0;
        ObjectResource& b = object(physics ? "obj_b2" : "obj_b");
        b.sprite = 0;
    }
    on(0, EV_COLLISION, 1);
    on(2, EV_COLLISION, 3);
    room("rm_plain");
    physics_room("rm_world");
    // Sprites of 8 px at 10 and 12 overlap in both rooms, so the world is the difference that
    // counts.
    place(0, 0, 10, 10);
    place(0, 1, 12, 12);
    place(1, 2, 10, 10);
    place(1, 3, 12, 12);
    // The hooks are shared by the whole program, so they are saved here and put back at the end;
    // later tests would otherwise run with the motion pass installed.
    const FrameStepHooks saved = frame_step_hooks();
    motion_install_frame_hooks();
    Load();
    DoAStep();
    // Only the first object of the pair has an event, so one overlap gives one log entry.
    EXPECT_EQ(event_log().size(), 1u);  // the overlap in the plain room
    switch_room(1);
    // Cleared after the switch, so only the step in the second room is judged.
    event_log().clear();
    DoAStep();
    EXPECT_TRUE(event_log().empty());
    frame_step_hooks() = saved;
}

}  // namespace
