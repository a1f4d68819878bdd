/*
 * Plays small physics scenes through the engine's built-ins and phy_ variables and compares the
 * outcome with Box2D stepped directly, with values worked out by hand, or with expected report
 * texts. The scene tests share an order: declare objects, declare the room, place instances by
 * object index, call Load, then bind fixtures, which gives an instance its body. DoAStep advances
 * one frame and copies body poses back to the instances. Engine-side values are in pixels and
 * degrees, library-side values in metres and radians, so most expected numbers are conversions
 * between the two.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/instance.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_world.h"
#include "engine/room/instance_create.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

// Materials of the falling ball.
struct Ball {
    // The member order matters: MaterialCase fills a Ball by position, as in {1, 0.8f, 0.2f, 0}.
    // An empty {} gives the same plain ball to DropBall and to ReferenceFall.
    float density = 1, restitution = 0, friction = 0.2f, linear_damping = 0;
};

class PhysicsWorldTest : public PhysicsTest {
protected:
    // A ball of radius 10 px at (100, 100) over a static 100 x 20 px box centred at (100, 200), in
    // a room of gravity 10 and 30 pixels per metre.
    void DropBall(const Ball& m) {
        // Declaration order fixes the indices that place() uses below: obj_ball is 0 and obj_box
        // is 1.
        object("obj_ball");
        object("obj_box");
        physics_room("rm");
        place(0, 0, 100, 100);
        place(0, 1, 100, 200);
        Load();
        // The two instances are told apart by object index, so the test does not depend on the
        // order of the active list.
        ball_ = active()[0]->object_index == 0 ? active()[0] : active()[1];
        box_ = ball_ == active()[0] ? active()[1] : active()[0];
        const int32_t b = circle_fixture(10, m.density);
        call("physics_fixture_set_restitution", nullptr, {double(b), m.restitution});
        call("physics_fixture_set_friction", nullptr, {double(b), m.friction});
        call("physics_fixture_set_linear_damping", nullptr, {double(b), m.linear_damping});
        // Ball and box get the same group, 1, because the landing depends on the two colliding.
        call("physics_fixture_set_collision_group", nullptr, {double(b), 1.0});
        // A fatal assertion needs a void function and leaves only DropBall, not the test that
        // called it.
        ASSERT_EQ(bind(b, ball_), 0);
        // Density 0 is what makes this body static. The sizes are half extents, so 50 and 10 give
        // the 100 x 20 px box.
        const int32_t f = box_fixture(50, 10, 0);
        call("physics_fixture_set_collision_group", nullptr, {double(f), 1.0});
        ASSERT_EQ(bind(f, box_), 0);
    }
    // Ball heights, frame by frame.
    std::vector<double> Fall(int frames) {
        std::vector<double> ys;
        for (int n = 0; n < frames; ++n) {
            // The height is read after the step, so entry n is the state after n + 1 frames. The
            // starting height of 100 is not in the list.
            DoAStep();
            ys.push_back(ball_->y());
        }
        return ys;
    }
    CInstance* ball_ = nullptr;
    CInstance* box_ = nullptr;
};

// The same scene built straight in the library: what the engine must reproduce.
std::vector<double> ReferenceFall(const Ball& m, int frames) {
    b2World w(b2Vec2(0, 10));
    // With automatic clearing off, forces would carry over from step to step, hence the
    // ClearForces call after each Step.
    w.SetAutoClearForces(false);
    // Metres per pixel. The ball's start of 100 px becomes 3.333 m, and its radius of 10 px
    // becomes 0.333 m.
    const float s = 1.0f / 30;
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(100 * s, 100 * s);
    bd.linearDamping = m.linear_damping;
    b2Body* ball = w.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 10 * s;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = m.density;
    fd.restitution = m.restitution;
    fd.friction = m.friction;
    ball->CreateFixture(&fd);
    b2BodyDef sd;
    // The body type is left alone because a b2BodyDef starts out static.
    sd.position.Set(100 * s, 200 * s);
    b2Body* box = w.CreateBody(&sd);
    b2PolygonShape poly;
    poly.SetAsBox(50 * s, 10 * s);
    b2FixtureDef bfd;
    bfd.shape = &poly;
    bfd.friction = 0.2f;
    box->CreateFixture(&bfd);
    std::vector<double> ys;
    for (int n = 0; n < frames; ++n) {
        // One step per frame, with 10 velocity and 10 position iterations. Contact results depend
        // on the step length and both counts, so changing any of them can break the 1e-3 px match
        // after the landing.
        w.Step(1.0f / 60, 10, 10);
        w.ClearForces();
        // Back to pixels for the comparison: a body at 6 m is at 180 px.
        ys.push_back(ball->GetPosition().y / s);
    }
    return ys;
}

TEST_F(PhysicsWorldTest, ABallLandsOnAStaticBoxAsTheLibraryStepsIt) {
    DropBall({});
    ASSERT_NE(world(), nullptr);
    const std::vector<double> got = Fall(120);
    const std::vector<double> want = ReferenceFall({}, 120);
    // Stops at the first frame that differs, since each later frame builds on it and would only
    // repeat the failure.
    for (size_t n = 0; n < got.size(); ++n) ASSERT_NEAR(got[n], want[n], 1e-3) << "frame " << n + 1;
    // At rest on the box's top (190) with its 10 px radius, read back through the variables.
    EXPECT_NEAR(phy("phy_position_y", ball_), 180, 0.5);
    EXPECT_NEAR(phy("phy_position_x", ball_), 100, 1e-3);
    EXPECT_NEAR(phy("phy_linear_velocity_y", ball_), 0, 1);
    EXPECT_EQ(phy("phy_dynamic", ball_), 1);
    EXPECT_EQ(phy("phy_dynamic", box_), 0);
    EXPECT_EQ(phy("phy_kinematic", box_), 0);
    // The first frame that touches the box is the library's too.
    const auto landed = [](const std::vector<double>& ys) {
        // Gives the index of the first frame within half a pixel of rest, or the list's size when
        // the ball never gets there.
        for (size_t n = 0; n < ys.size(); ++n)
            if (ys[n] >= 179.5) return n;
        return ys.size();
    };
    EXPECT_EQ(landed(got), landed(want));
    // Two runs that never land would both answer 120 and compare equal, so the landing itself is
    // checked too. Falling 80 px, or 2.667 m, at gravity 10 takes about 0.73 s, roughly 44 frames.
    EXPECT_LT(landed(got), 60u);
}

struct MaterialCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    Ball ball;
};

class PhysicsMaterialTest : public PhysicsWorldTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(PhysicsMaterialTest, EachMaterialChangesTheFallAsTheLibraryDoes) {
    const Ball m = GetParam().ball;
    DropBall(m);
    const std::vector<double> got = Fall(90);
    const std::vector<double> want = ReferenceFall(m, 90);
    // The default ball is the baseline that shows whether the material has any effect.
    const std::vector<double> plain = ReferenceFall({}, 90);
    for (size_t n = 0; n < got.size(); ++n) ASSERT_NEAR(got[n], want[n], 1e-3) << "frame " << n + 1;
    double most_apart = 0;
    for (size_t n = 0; n < got.size(); ++n) most_apart = std::max(most_apart, std::fabs(got[n] - plain[n]));
    // Without this check the test would also pass if the material were ignored on both sides.
    // Restitution shows only after the first bounce, around frame 44, which the 90 frames cover; a
    // damping of 2 already lags by roughly 10 px after half a second.
    EXPECT_GT(most_apart, 1.0) << "the material made no difference";
}

// Each case departs from the default ball in one field, so a difference from the baseline can come
// only from that field.
INSTANTIATE_TEST_SUITE_P(Materials, PhysicsMaterialTest,
                         ::testing::Values(MaterialCase{"restitution", {1, 0.8f, 0.2f, 0}},
                                           MaterialCase{"linear_damping", {1, 0, 0.2f, 2}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsWorldTest, FrictionAndDensityDecideHowFarAPushedBlockSlides) {
    object("obj_block");
    object("obj_floor");
    physics_room("rm");
    // The block's centre is at 180 and its half height is 10, so its underside is at 190, exactly
    // the top of the floor centred at 200. It starts in contact and does not drop.
    place(0, 0, 100, 180);
    place(0, 1, 200, 200);
    Load();
    CInstance* block = active()[0]->object_index == 0 ? active()[0] : active()[1];
    CInstance* floor = block == active()[0] ? active()[1] : active()[0];
    const int32_t ground = box_fixture(200, 10, 0);
    call("physics_fixture_set_collision_group", nullptr, {double(ground), 2.0});
    bind(ground, floor);
    struct Case {
        float friction, density;
        double slid = 0;
    };
    // Neighbouring cases differ in one value: first friction, then density. That lets the
    // comparisons at the end blame a single cause.
    Case cases[] = {{0, 1}, {0.5f, 1}, {0.5f, 4}};
    for (Case& c : cases) {
        // Position and angle are reset before the bind because a new body takes its pose from the
        // instance.
        block->set_position(100, 180);
        const int32_t f = box_fixture(10, 10, c.density);
        call("physics_fixture_set_friction", nullptr, {double(f), c.friction});
        call("physics_fixture_set_friction", nullptr, {double(ground), c.friction});
        call("physics_fixture_set_collision_group", nullptr, {double(f), 2.0});
        block->set_image_angle(0);
        // Later cases still carry the previous body. Binding to it would add a second fixture
        // instead of starting afresh with this case's density and friction.
        if (block->physics_object() != nullptr) world()->destroy_object(block->physics_object());
        bind(f, block);
        for (int n = 0; n < 10; ++n) DoAStep();  // settle
        // Measured after settling, so movement while the contact comes to rest does not count as
        // sliding.
        const double start = block->x();
        // The same push for every case: heavier blocks get less speed from it.
        call("physics_apply_impulse", block, {block->x(), block->y(), 4.0, 0.0});
        // The 20 px square is 0.667 m a side, so its mass is 0.444 at density 1 and 1.778 at
        // density 4. The same impulse therefore gives the heavy block a quarter of the speed.
        for (int n = 0; n < 60; ++n) DoAStep();
        c.slid = block->x() - start;
    }
    EXPECT_GT(cases[0].slid, cases[1].slid + 10);  // friction slows it
    EXPECT_GT(cases[1].slid, cases[2].slid + 5);   // so does mass against the same impulse
    // The heaviest block must still move, or the comparison above could pass with an impulse that
    // never reached it.
    EXPECT_GT(cases[2].slid, 0);
}

TEST_F(PhysicsWorldTest, TheBodyTypeFollowsDensityAndTheKinematicFlag) {
    object("obj_a");
    physics_room("rm");
    for (int n = 0; n < 3; ++n) place(0, 0, 50 * n, 0);
    Load();
    const std::vector<CInstance*> all = active();
    // Density 0 alone gives a static body, a positive density a dynamic one, and density 0 with
    // the flag a kinematic one. The checks after the loop rely on this order: all[0] is static and
    // all[2] is kinematic.
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    } cases[] = {{0, false, b2_staticBody}, {1, false, b2_dynamicBody}, {0, true, b2_kinematicBody}};
    for (size_t n = 0; n < 3; ++n) {
        const int32_t f = box_fixture(4, 4, cases[n].density);
        if (cases[n].kinematic) call("physics_fixture_set_kinematic", nullptr, {double(f)});
        // Binding ids count per instance, so the first bind on each instance answers 0.
        EXPECT_EQ(bind(f, all[n]), 0);
        ASSERT_NE(all[n]->physics_object(), nullptr);
        EXPECT_EQ(all[n]->physics_object()->body->GetType(), cases[n].type) << n;
    }
    // A second record binds with the next id and leaves the body as it was.
    const int32_t second = box_fixture(2, 2, 5);
    EXPECT_EQ(bind(second, all[0]), 1);
    // Density 5 would have made a fresh body dynamic; the type was settled by the first bind.
    EXPECT_EQ(all[0]->physics_object()->body->GetType(), b2_staticBody);
    // Removing binding 0 twice: true, then false.
    EXPECT_EQ(real("physics_remove_fixture", all[0], {double(all[0]->id), 0.0}), 1);
    EXPECT_EQ(real("physics_remove_fixture", all[0], {double(all[0]->id), 0.0}), 0);
    // A velocity on a static body makes it kinematic; (0, 0) leaves another static.
    all[0]->physics_object()->set_linear_velocity(0, 0);
    EXPECT_EQ(all[0]->physics_object()->body->GetType(), b2_staticBody);
    all[0]->physics_object()->set_linear_velocity(1, 0);
    EXPECT_EQ(all[0]->physics_object()->body->GetType(), b2_kinematicBody);
    // A force on a kinematic body does nothing.
    call("physics_apply_force", all[2], {0.0, 0.0, 100.0, 0.0});
    // A force turns into velocity only during a step, so the check has to follow one.
    DoAStep();
    EXPECT_EQ(all[2]->physics_object()->body->GetLinearVelocity().x, 0);
}

TEST_F(PhysicsWorldTest, AnOffsetBodyTurnsWithTheInstanceAndPutsItBackInPlace) {
    object("obj_a");
    // Zero gravity keeps the body where the bind put it, so any change of pose comes from the
    // conversion. The scale is 10 pixels per metre.
    RoomResource& r = physics_room("rm", 0, 0, 10);
    (void)r;
    place(0, 0, 100, 50);
    Load();
    CInstance* a = active()[0];
    a->set_image_angle(90);
    const int32_t f = box_fixture(4, 4, 1);
    // The -1 binds to the calling instance, and 10 and 0 are the offset in pixels.
    EXPECT_EQ(real("physics_fixture_bind_ext", a, {double(f), -1.0, 10.0, 0.0}), 0);
    const b2Body* body = a->physics_object()->body;
    // Instance angles and body angles turn in opposite senses, so 90 degrees becomes minus a
    // quarter turn in radians.
    EXPECT_NEAR(body->GetAngle(), -3.14159265 / 2, 1e-6);
    const double dx = body->GetPosition().x * 10 - 100, dy = body->GetPosition().y * 10 - 50;
    // Only the distance is checked: the body sits 10 px, or 1 m, from the instance, whichever way
    // the offset was turned.
    EXPECT_NEAR(std::hypot(dx, dy), 10, 1e-3);
    // Moving the instance does not move its body. The step writes the pose back from the body,
    // with the offset undone, so (100, 50) returns.
    a->set_position(0, 0);
    DoAStep();
    EXPECT_NEAR(a->x(), 100, 1e-3);
    EXPECT_NEAR(a->y(), 50, 1e-3);
    EXPECT_NEAR(a->image_angle(), 90, 1e-3);
}

TEST_F(PhysicsWorldTest, TheVariablesConvertMetresAndSecondsToPixelsAndSteps) {
    object("obj_a");
    object("obj_plain");
    // At 10 pixels per metre, the instance placed at x 50 has its body at 5 m.
    physics_room("rm", 0, 0, 10);
    place(0, 0, 50, 0);
    place(0, 1, 0, 0);
    Load();
    CInstance* a = active()[0]->object_index == 0 ? active()[0] : active()[1];
    CInstance* plain = a == active()[0] ? active()[1] : active()[0];
    bind(box_fixture(4, 4, 1), a);
    EXPECT_NEAR(a->physics_object()->body->GetPosition().x, 5, 1e-6);
    EXPECT_DOUBLE_EQ(phy("phy_position_x", a), 50);
    EXPECT_TRUE(set_phy("phy_position_x", a, 100));
    EXPECT_NEAR(a->physics_object()->body->GetPosition().x, 10, 1e-6);
    a->physics_object()->body->SetLinearVelocity(b2Vec2(6, 0));
    // 6 m/s times 10 pixels per metre is 60 pixels per second. The phy_speed variables divide that
    // by the 60 steps of a second, which gives 1 pixel per step.
    EXPECT_NEAR(phy("phy_linear_velocity_x", a), 60, 1e-4);
    EXPECT_NEAR(phy("phy_speed_x", a), 1, 1e-6);
    EXPECT_NEAR(phy("phy_speed", a), 1, 1e-6);
    EXPECT_TRUE(set_phy("phy_speed_y", a, 2));
    // The way back: 2 pixels per step x 60 / 10 = 12 m/s. Writing one axis must keep the other, so
    // x is still 6.
    EXPECT_NEAR(a->physics_object()->body->GetLinearVelocity().y, 12, 1e-4);
    EXPECT_NEAR(a->physics_object()->body->GetLinearVelocity().x, 6, 1e-6);
    EXPECT_TRUE(set_phy("phy_rotation", a, 90));
    EXPECT_NEAR(phy("phy_rotation", a), 90, 1e-4);
    // A number counts as true only above 0.5: 0.51 switches the flag on and exactly 0.5 switches
    // it off.
    EXPECT_TRUE(set_phy("phy_bullet", a, 0.51));
    EXPECT_EQ(phy("phy_bullet", a), 1);
    EXPECT_TRUE(set_phy("phy_bullet", a, 0.5));
    EXPECT_EQ(phy("phy_bullet", a), 0);
    EXPECT_EQ(phy("phy_collision_points", a), 0);
    // Mass of a 0.8 m square of density 1; inertia about the origin.
    EXPECT_NEAR(phy("phy_mass", a), 0.64, 1e-5);
    // Inertia is handed over as the library has it, with no pixel conversion.
    EXPECT_NEAR(phy("phy_inertia", a), a->physics_object()->body->GetInertia(), 1e-9);
    // Without a body every read and write fails and changes nothing.
    EXPECT_TRUE(std::isnan(phy("phy_position_x", plain)));
    EXPECT_FALSE(set_phy("phy_position_x", plain, 3));
    EXPECT_FALSE(set_phy("phy_linear_damping", plain, 3));
}

TEST_F(PhysicsWorldTest, SubStepsDivideEachFrameByTheUpdateSpeed) {
    // The steps each update speed should make of one 1/60 s frame. At 90 a full 1/90 leaves 1/180,
    // taken as a shorter second step; at 30 the step is cut to the frame's length, so the result
    // equals that of 60.
    struct Case {
        int32_t update_speed;
        std::vector<float> steps;
    } cases[] = {
        {60, {1.0f / 60}}, {120, {1.0f / 120, 1.0f / 120}}, {30, {1.0f / 60}}, {90, {1.0f / 90, 0.5f / 90}}};
    for (const Case& c : cases) {
        // The speed in the object's name is how the loop below finds the instance for its case.
        object("obj_" + std::to_string(c.update_speed));
    }
    physics_room("rm");
    for (size_t n = 0; n < 4; ++n) place(0, int32_t(n), 40 * int32_t(n), 0);
    Load();
    for (const Case& c : cases) {
        CInstance* i = nullptr;
        for (CInstance* a : active())
            if (a->object->name == "obj_" + std::to_string(c.update_speed)) i = a;
        call("physics_world_update_speed", i, {double(c.update_speed)});
        if (i->physics_object() == nullptr) bind(circle_fixture(5, 1), i);
        const b2Vec2 start = i->physics_object()->body->GetPosition();
        // A free fall from rest under gravity 10: the velocity after each step feeds the next.
        float v = 0, y = start.y;
        // Velocity is updated before position, as the library does, so the number of steps changes
        // the result. From rest, one step of 1/60 falls 0.002778 m and two of 1/120 fall 0.002083
        // m, far enough apart for the 1e-6 tolerance to tell.
        for (float dt : c.steps) {
            v += 10 * dt;
            y += v * dt;
        }
        const b2Vec2 before = start;
        // All the instances share one world, so the other bodies are switched off and cannot fall
        // or collide during this case's frame.
        for (CInstance* other : active())
            if (other != i && other->physics_object() != nullptr)
                other->physics_object()->body->SetEnabled(false);
        i->physics_object()->body->SetEnabled(true);
        i->physics_object()->body->SetLinearVelocity(b2Vec2(0, 0));
        i->physics_object()->set_position(before.x, before.y);
        DoAStep();
        EXPECT_NEAR(i->physics_object()->body->GetPosition().y, y, 1e-6) << c.update_speed;
        i->physics_object()->body->SetEnabled(false);
    }
}

TEST_F(PhysicsWorldTest, APausedWorldMovesNothing) {
    DropBall({});
    call("physics_pause_enable", nullptr, {1.0});
    Fall(10);
    // The pause was set before the first step, so the ball must still be at its placed height.
    EXPECT_FLOAT_EQ(ball_->y(), 100);
    call("physics_pause_enable", nullptr, {0.0});
    Fall(10);
    EXPECT_GT(ball_->y(), 100);
}

TEST_F(PhysicsWorldTest, GravityKeepsItsFractionFromTheRoomRecord) {
    object("obj_a");
    physics_room("rm", 0.5f, 9.8f);
    Load();
    // Cutting the values to whole numbers would give 0 and 9 here.
    EXPECT_FLOAT_EQ(world()->library().GetGravity().x, 0.5f);
    EXPECT_FLOAT_EQ(world()->library().GetGravity().y, 9.8f);
}

TEST_F(PhysicsWorldTest, NonZeroGravityWakesSleepingBodiesAndZeroGravityDoesNot) {
    object("obj_a");
    physics_room("rm", 0, 0);
    place(0, 0, 10, 10);
    Load();
    CInstance* a = active()[0];
    bind(box_fixture(4, 4, 1), a);
    // The body is put to sleep by hand, so the test need not wait for it to come to rest.
    a->physics_object()->body->SetAwake(false);
    call("physics_world_gravity", nullptr, {0.0, 0.0});
    EXPECT_EQ(phy("phy_sleeping", a), 1);
    call("physics_world_gravity", nullptr, {0.0, 1.0});
    EXPECT_EQ(phy("phy_sleeping", a), 0);
}

TEST_F(PhysicsWorldTest, ChecksReportTheirTextsAndLeaveTheDefaultResult) {
    object("obj_a");
    // An ordinary room, so no physics world exists while the calls below run.
    room("rm_plain");
    place(0, 0);
    Load();
    CInstance* a = active()[0];
    call("physics_world_gravity", a, {0.0, 1.0});
    call("physics_pause_enable", a, {1.0});
    EXPECT_EQ(real("physics_get_friction", a, {0.0}), -1);
    // A fixture can be created without a world and reports nothing; only binding it needs one.
    const int32_t f = int32_t(real("physics_fixture_create", a));
    EXPECT_EQ(real("physics_fixture_bind", a, {double(f), -1.0}), -1);
    // An unknown fixture is reported as such although the world is missing as well, so the fixture
    // is looked up first. The distance joint below does the same with its unknown instance 7.
    EXPECT_EQ(real("physics_fixture_bind", a, {double(f + 1000), -1.0}), -1);
    EXPECT_EQ(real("physics_joint_distance_create", a, {7.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0}), -1);
    EXPECT_EQ(real("physics_joint_gear_create", a, {-1.0, -1.0, 1e6, 1e6, 1.0}), -1);
    // One text for each failing call, in call order. Seven calls fail, and the successful
    // physics_fixture_create adds none.
    EXPECT_EQ(physics_reports(),
              (std::vector<std::string>{
                  "The current room does not have a physics world representation",
                  "physics_pause_enable() The current room does not have a physics world representation",
                  "The instance does not have an associated physics representation",
                  "Cannot bind a fixture if no physics world exists for the current room",
                  "The physics fixture does not exist",
                  "Unable to find instance: 7",
                  "The current room does not have a physics world representation",
              }));
    // No room at all.
    end_game();
    // Emptied so that the next comparison sees only the text for having no room, which differs
    // from that for a room without a world.
    physics_reports().clear();
    call("physics_world_gravity", nullptr, {0.0, 1.0});
    EXPECT_EQ(physics_reports(),
              (std::vector<std::string>{"No room is available to create a physics world for"}));
}

TEST_F(PhysicsWorldTest, TheBuiltInsAreRegisteredInTheirOrderWithTheirCounts) {
    ASSERT_EQ(builtins().size(), 54u);
    EXPECT_EQ(builtins().front().name, "physics_world_create");
    EXPECT_EQ(builtins().back().name, "physics_joint_delete");
    std::map<std::string, std::pair<int32_t, uint8_t>> by_name;
    for (const Entry& e : builtins()) by_name[e.name] = {e.count, e.flag};
    const std::pair<const char*, int32_t> creators[] = {
        {"physics_joint_distance_create", 7},  {"physics_joint_rope_create", 8},
        {"physics_joint_revolute_create", 11}, {"physics_joint_prismatic_create", 13},
        {"physics_joint_pulley_create", 12},   {"physics_joint_wheel_create", 12},
        {"physics_joint_gear_create", 5},      {"physics_joint_weld_create", 8},
        {"physics_joint_friction_create", 7}};
    // Looking up a missing name creates an entry with count 0, so an unregistered creator fails
    // here too.
    for (const auto& [name, count] : creators) EXPECT_EQ(by_name[name].first, count) << name;
    // The friction joint is the one entry whose flag is 0.
    for (const Entry& e : builtins())
        EXPECT_EQ(e.flag, e.name == "physics_joint_friction_create" ? 0 : 1) << e.name;
}

}  // namespace
