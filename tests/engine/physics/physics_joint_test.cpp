#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/instance.h"
#include "engine/physics/physics_joint.h"
#include "engine/room/instance_create.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

class PhysicsJointTest : public PhysicsTest {
protected:
    // Two dynamic boxes 100 px apart in a room of 10 pixels per metre, with or without gravity.
    void Pair(float gravity = 0) {
        object("obj_a");
        object("obj_b");
        physics_room("rm", 0, gravity, 10);
        place(0, 0, 100, 100);
        place(0, 1, 200, 100);
        Load();
        for (CInstance* i : active()) (i->object_index == 0 ? a_ : b_) = i;
        bind(box_fixture(5, 5, 1), a_);
        bind(box_fixture(5, 5, 1), b_);
    }
    double a() const { return double(a_->id); }
    double b() const { return double(b_->id); }
    double value(double joint, int32_t field) {
        return real("physics_joint_get_value", nullptr, {joint, double(field)});
    }
    void run(int frames) {
        for (int n = 0; n < frames; ++n) DoAStep();
    }
    CInstance* a_ = nullptr;
    CInstance* b_ = nullptr;
};

TEST_F(PhysicsJointTest, ADistanceJointReadsAndTakesItsLengthAndHoldsItAsARod) {
    Pair();
    const double j =
        real("physics_joint_distance_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 0.0});
    ASSERT_GT(j, 0);
    EXPECT_NEAR(value(j, 15), 100, 1e-3);
    EXPECT_NEAR(value(j, 0), 100, 1e-3);
    EXPECT_NEAR(value(j, 2), 200, 1e-3);
    call("physics_joint_set_value", nullptr, {j, 15.0, 5.0});  // metres
    EXPECT_NEAR(value(j, 15), 50, 1e-3);
    // Pulled apart, the rod brings them to 50 px.
    b_->physics_object()->body->SetLinearVelocity(b2Vec2(5, 0));
    run(120);
    EXPECT_NEAR(std::hypot(b_->x() - a_->x(), b_->y() - a_->y()), 50, 1);
    // A spring takes its frequency and damping ratio and reads them back.
    call("physics_joint_set_value", nullptr, {j, 18.0, 4.0});
    call("physics_joint_set_value", nullptr, {j, 17.0, 0.5});
    EXPECT_FLOAT_EQ(value(j, 18), 4);
    EXPECT_FLOAT_EQ(value(j, 17), 0.5);
    EXPECT_GT(static_cast<b2DistanceJoint*>(find_physics_joint(int32_t(j))->joint)->GetStiffness(), 0);
}

TEST_F(PhysicsJointTest, ARopeLetsTheBodiesCloseButNotPartPastItsLength) {
    Pair();
    const double j =
        real("physics_joint_rope_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 150.0, 0.0});
    ASSERT_GT(j, 0);
    EXPECT_NEAR(value(j, 22), 150, 1e-3);
    EXPECT_EQ(value(j, 15), 0);  // not a distance joint to the script
    b_->physics_object()->body->SetLinearVelocity(b2Vec2(-3, 0));
    run(30);
    EXPECT_LT(b_->x() - a_->x(), 95);  // slack: they come closer
    b_->physics_object()->body->SetLinearVelocity(b2Vec2(20, 0));
    a_->physics_object()->body->SetLinearVelocity(b2Vec2(-20, 0));
    run(60);
    EXPECT_LT(std::hypot(b_->x() - a_->x(), b_->y() - a_->y()), 152);
}

TEST_F(PhysicsJointTest, ARevoluteJointKeepsItsAnchorAndItsLimits) {
    Pair(10);
    // b hangs from a static anchor body at a's place.
    a_->physics_object()->body->SetType(b2_staticBody);
    const double j = real("physics_joint_revolute_create", nullptr,
                          {a(), b(), 100.0, 100.0, -45.0, 30.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    ASSERT_GT(j, 0);
    EXPECT_NEAR(value(j, 19), -45, 1e-3);
    EXPECT_NEAR(value(j, 20), 30, 1e-3);
    EXPECT_EQ(value(j, 21), 1);
    // Swinging down (positive angles, y down) it stops at the upper limit, 100 px from the anchor.
    double most = 0;
    for (int n = 0; n < 240; ++n) {
        run(1);
        most = std::max(most, value(j, 8));
        ASSERT_NEAR(std::hypot(b_->x() - 100, b_->y() - 100), 100, 1);
    }
    // It reaches the 30-degree limit and overshoots it only by the solver's give, far short of the
    // 90 degrees of a free swing.
    EXPECT_GT(most, 0.5);
    EXPECT_LT(most, 0.7);
    // Crossed limits are not taken (the library would stop the process).
    call("physics_joint_set_value", nullptr, {j, 19.0, 60.0});
    EXPECT_NEAR(value(j, 19), -45, 1e-3);
    // A weld joint has no motor: setting its speed does nothing, reading gives 0.
    const double weld =
        real("physics_joint_weld_create", nullptr, {a(), b(), 150.0, 100.0, 0.0, 0.0, 0.0, 0.0});
    call("physics_joint_set_value", nullptr, {weld, 7.0, 3.0});
    EXPECT_EQ(value(weld, 7), 0);
}

TEST_F(PhysicsJointTest, APrismaticJointMovesOnlyAlongItsAxisWithinItsLimits) {
    Pair(10);
    a_->physics_object()->body->SetType(b2_staticBody);
    const double j = real("physics_joint_prismatic_create", nullptr,
                          {a(), b(), 200.0, 100.0, 1.0, 0.0, -20.0, 20.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    ASSERT_GT(j, 0);
    b_->physics_object()->body->SetLinearVelocity(b2Vec2(10, 0));
    run(60);
    EXPECT_NEAR(b_->y(), 100, 0.5);  // gravity pulls across the axis: no fall
    EXPECT_NEAR(value(j, 11), 20, 0.5);
    EXPECT_NEAR(b_->x(), 220, 0.5);
}

TEST_F(PhysicsJointTest, TheOtherKindsConnectTheirBodies) {
    Pair();
    const double joints[] = {
        real("physics_joint_pulley_create", nullptr,
             {a(), b(), 100.0, 50.0, 200.0, 50.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0}),
        real("physics_joint_wheel_create", nullptr,
             {a(), b(), 200.0, 100.0, 0.0, 1.0, 1.0, 10.0, 2.0, 4.0, 0.7, 0.0}),
        real("physics_joint_friction_create", nullptr, {a(), b(), 150.0, 100.0, 3.0, 2.0, 0.0}),
    };
    for (double j : joints) EXPECT_GT(j, 0);
    EXPECT_NEAR(value(joints[0], 15), 50, 1e-3);
    EXPECT_NEAR(value(joints[0], 16), 50, 1e-3);
    EXPECT_FLOAT_EQ(value(joints[1], 18), 4);
    EXPECT_FLOAT_EQ(value(joints[1], 7), 2);
    EXPECT_FLOAT_EQ(value(joints[2], 24), 3);
    EXPECT_FLOAT_EQ(value(joints[2], 23), 2);
    // Ids count up across the run.
    EXPECT_EQ(joints[1], joints[0] + 1);
    // A pulley with a zero ratio is refused rather than stopping the process.
    EXPECT_EQ(real("physics_joint_pulley_create", nullptr,
                   {a(), b(), 100.0, 50.0, 200.0, 50.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}),
              -1);
}

TEST_F(PhysicsJointTest, AGearJoinsOnlyRevoluteOrPrismaticJoints) {
    Pair();
    const double revolute = real("physics_joint_revolute_create", nullptr,
                                 {a(), b(), 150.0, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    const double distance =
        real("physics_joint_distance_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 0.0});
    EXPECT_EQ(real("physics_joint_gear_create", nullptr, {a(), b(), revolute, distance, 1.0}), -1);
    physics_reports().clear();
    EXPECT_EQ(real("physics_joint_gear_create", nullptr, {a(), b(), revolute, 1e6, 1.0}), -1);
    EXPECT_EQ(physics_reports(), (std::vector<std::string>{"A joint does not exist"}));
}

TEST_F(PhysicsJointTest, AGearTheLibraryCannotTakeIsRefused) {
    Pair();
    const auto revolute = [&](double first, double second, double x) {
        return real("physics_joint_revolute_create", nullptr,
                    {first, second, x, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    };
    const double onto_b = revolute(a(), b(), 150.0), onto_b_again = revolute(a(), b(), 160.0),
                 onto_a = revolute(b(), a(), 150.0);
    const struct {
        double first, second;
        bool a_static, made;
    } cases[] = {
        {onto_b, onto_b, false, false},        // one joint twice
        {onto_b, onto_b_again, false, false},  // one body at both ends of the gear
        {onto_b, onto_a, true, false},         // the second joint's second body is static
        {onto_a, onto_b, true, false},         // the first joint's
        {onto_b, onto_a, false, true},
    };
    for (const auto& c : cases) {
        a_->physics_object()->body->SetType(c.a_static ? b2_staticBody : b2_dynamicBody);
        const double gear = real("physics_joint_gear_create", nullptr, {a(), b(), c.first, c.second, 1.0});
        EXPECT_EQ(gear > 0, c.made) << c.first << " " << c.second << (c.a_static ? " static" : "");
    }
    run(10);  // and the room's end destroys the bodies with their joints
}

TEST_F(PhysicsJointTest, DestroyingABodyTakesItsJointsOutOfTheRegistry) {
    Pair();
    const double by_instance =
        real("physics_joint_distance_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 0.0});
    const double by_change =
        real("physics_joint_weld_create", nullptr, {a(), b(), 150.0, 100.0, 0.0, 0.0, 0.0, 0.0});
    ASSERT_NE(find_physics_joint(int32_t(by_instance)), nullptr);
    // An object change takes the body (and its joints) through the library alone.
    b_->change_object(0);
    EXPECT_EQ(find_physics_joint(int32_t(by_instance)), nullptr);
    EXPECT_EQ(find_physics_joint(int32_t(by_change)), nullptr);
    physics_reports().clear();
    call("physics_joint_set_value", nullptr, {by_instance, 15.0, 5.0});
    call("physics_joint_delete", nullptr, {by_instance});
    EXPECT_EQ(physics_reports(), (std::vector<std::string>{"A joint does not exist"}));
    // Deleting by id: the next joint still gets a new id.
    bind(box_fixture(5, 5, 1), b_);
    const double fresh =
        real("physics_joint_distance_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 0.0});
    EXPECT_GT(fresh, by_change);
    call("physics_joint_delete", nullptr, {fresh});
    EXPECT_EQ(find_physics_joint(int32_t(fresh)), nullptr);
    // A destroyed instance takes its joints with it.
    const double last =
        real("physics_joint_distance_create", nullptr, {a(), b(), 100.0, 100.0, 200.0, 100.0, 0.0});
    destroy_instance(a_);
    run(1);
    EXPECT_EQ(find_physics_joint(int32_t(last)), nullptr);
    EXPECT_EQ(b_->physics_object()->body->GetJointList(), nullptr);
}

TEST_F(PhysicsJointTest, JointCreatorsNameTheirOwnTextsWhenABodyIsMissing) {
    object("obj_a");
    object("obj_b");
    object("obj_none");
    physics_room("rm");
    place(0, 0);
    place(0, 1);
    Load();
    CInstance* a = active()[0];
    bind(box_fixture(5, 5, 1), a);
    const double other = double(active()[1]->id);
    const std::pair<const char*, std::vector<ScriptValue>> rows[] = {
        {"physics_joint_rope_create", {-1.0, other, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0}},
        {"physics_joint_wheel_create", {-1.0, other, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"physics_joint_weld_create", {-1.0, other, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"physics_joint_friction_create", {-1.0, other, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"physics_joint_distance_create", {2.0, 7.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& [name, args] : rows) EXPECT_EQ(real(name, a, args), -1) << name;
    const std::string pulley =
        "physics_joint_pulley_create: An instance does not have an associated physics representation";
    EXPECT_EQ(
        physics_reports(),
        (std::vector<std::string>{
            "physics_rope_distance_create: An instance does not have an associated physics representation",
            pulley, pulley, pulley, "Unable to find instance: 2"}));
}

TEST_F(PhysicsJointTest, ValuesTheLibraryWouldStopTheProcessOnAreRefused) {
    Pair();
    EXPECT_EQ(real("physics_joint_prismatic_create", nullptr,
                   {a(), b(), 200.0, 100.0, 1.0, 0.0, 20.0, -20.0, 1.0, 0.0, 0.0, 0.0, 0.0}),
              -1);
    const double f = real("physics_joint_friction_create", nullptr, {a(), b(), 150.0, 100.0, 3.0, 2.0, 0.0});
    call("physics_joint_set_value", nullptr, {f, 24.0, -1.0});
    call("physics_joint_set_value", nullptr, {f, 23.0, -1.0});
    EXPECT_FLOAT_EQ(value(f, 24), 3);
    EXPECT_FLOAT_EQ(value(f, 23), 2);
    // Mass data whose inertia about the centre would not be positive leaves the body as it was.
    const float mass = a_->physics_object()->body->GetMass();
    call("physics_mass_properties", a_, {5.0, 100.0, 100.0, 1.0});
    EXPECT_FLOAT_EQ(a_->physics_object()->body->GetMass(), mass);
    call("physics_mass_properties", a_, {5.0, 0.0, 0.0, 1.0});
    EXPECT_FLOAT_EQ(a_->physics_object()->body->GetMass(), 5);
}

}  // namespace
