/*
 * Turns script calls into operations on the current room's physics world, its fixtures, bodies and
 * joints. A routine reads its arguments through the short macros, runs the check helpers, and
 * hands the work to the world, a body or a direct function. The helpers report a failure
 * themselves, so a routine that gets null or false only has to return. Lengths for shapes and body
 * points are multiplied by the world's scale, which makes scale the number of metres per pixel.
 * The registration function at the end ties the script names to the routines.
 */
#include "engine/physics/physics_builtins.h"

#include <cstdio>

#include "engine/base/frame_timer.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_common.h"
#include "engine/data/game_header.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/room_in_play.h"
#include "engine/physics/physics_debug_draw.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_joint.h"
#include "engine/physics/physics_world.h"

// These four macros read argument n from whatever is called args in the enclosing scope, so a
// helper that uses them needs a parameter of that name, as joint_ends has. They are undefined
// again ahead of the registration table.
#define I(n) arg_int32(args, n)
#define U(n) arg_uint32(args, n)
#define R(n) arg_float(args, n)
#define B(n) arg_bool(args, n)

namespace {

// Scripts give angles in degrees: 90 * kPi / 180 is about 1.5708 radians. The overlap test and the
// revolute joint limits convert this way.
constexpr float kPi = 3.1415927f;
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
// Shared by binding and removing fixtures, where it takes the place of the general missing-world
// text.
constexpr const char* kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoJoint = "A joint does not exist";

// The false argument keeps the error from being fatal, so callers carry on after reporting and
// must return by themselves.
void report(const char* text) {
    ShowRuntimeError(text, false);
}

// The checks: each reports its text when it fails.
bool check_room() {
    // Code that dereferences room_in_play() relies on this check having passed first.
    if (room_in_play() != nullptr) return true;
    report(kNoRoom);
    return false;
}
// Returns null after reporting, so the result has to be tested before use. The text parameter lets
// a built-in put its own wording in place of the default.
CPhysicsWorld* check_world(const char* text = kNoWorld) {
    CPhysicsWorld* world = current_physics_world();
    if (world == nullptr) report(text);
    return world;
}
CPhysicsObject* check_body(CInstance* self) {
    // A null self and an instance without a body take the same path and give the same report.
    CPhysicsObject* object = self != nullptr ? self->physics_object() : nullptr;
    if (object == nullptr) report(kNoBody);
    return object;
}
CPhysicsFixture* check_fixture(int32_t id) {
    // The lookup goes by id on each call, so an id that is no longer found ends in a report and a
    // null result.
    CPhysicsFixture* f = find_physics_fixture(id);
    if (f == nullptr) report(kNoFixture);
    return f;
}
CPhysicsJoint* check_joint(int32_t id) {
    CPhysicsJoint* j = find_physics_joint(id);
    if (j == nullptr) report(kNoJoint);
    return j;
}

// Calls visit for every live instance the target names.
template <typename Visit>
void for_each_target(int32_t target, CInstance* self, CInstance* other, Visit visit) {
    TargetIterator it;
    // The iterator works out which instances the target names, with self and other as the context
    // for relative targets.
    with_iterator_init(&it, target, self, other, false);
    // An instance that is not live is passed over without ending the walk. The visitor returns
    // true to go on and false to stop, as the overlap test does at its first hit.
    for (CInstance* i = with_iterator_current(&it); i != nullptr;
         with_iterator_next(&it), i = with_iterator_current(&it))
        if (i->is_live() && !visit(i)) return;
}

// Steps per second for a new or updated world: the timer's rate cut to a whole number in layer
// mode, otherwise the room's speed. It dereferences the room, so check_room must have passed.
int32_t world_rate() {
    return GameHeader().layer_mode ? int32_t(Timer_GetFps()) : room_in_play()->speed;
}

}  // namespace

// ---- world

BUILTIN_ROUTINE(physics_world_create) {
    if (!check_room()) return;
    const float scale = R(0);
    // A second call in the same room keeps the existing world and changes only its scale and
    // update speed. Replacing the world here would destroy the one that existing bodies and joints
    // belong to.
    if (CPhysicsWorld* world = room_in_play()->physics_world.get()) {
        world->scale = scale;
        world->update_speed = world_rate();
    } else {
        // The room owns the world through its unique pointer; the pointers handed out elsewhere in
        // this code only borrow it.
        room_in_play()->physics_world = std::make_unique<CPhysicsWorld>(scale, world_rate());
    }
}
BUILTIN_ROUTINE(physics_world_gravity) {
    // The room is tested before the world, so a call made without a room gets the room message and
    // stops there.
    if (!check_room()) return;
    CPhysicsWorld* world = check_world();
    // Gravity is passed on as given, without the scale that lengths get.
    if (world != nullptr) world->set_gravity(R(0), R(1));
}
BUILTIN_ROUTINE(physics_world_update_speed) {
    if (!check_room()) return;
    // Overrides the rate chosen at creation. A later physics_world_create in the same room sets it
    // from world_rate() again.
    if (CPhysicsWorld* world = check_world()) world->update_speed = I(0);
}
BUILTIN_ROUTINE(physics_world_update_iterations) {
    if (!check_room()) return;
    if (CPhysicsWorld* world = check_world()) world->iterations = I(0);
}
BUILTIN_ROUTINE(physics_world_draw_debug) {
    // The script's flag bits go to the world unchanged.
    if (CPhysicsWorld* world = check_world()) world->draw_debug(U(0));
}
BUILTIN_ROUTINE(physics_pause_enable) {
    if (CPhysicsWorld* world = check_world(
            "physics_pause_enable() The current room does not have a physics world representation"))
        world->paused = B(0);
}

// ---- fixtures

BUILTIN_ROUTINE(physics_fixture_create) {
    // The id passes through uint32_t before it becomes a double, so the script never sees a
    // negative fixture id.
    result_set_real(result, double(uint32_t(physics_fixture_create_direct()->id)));
}

// Generates a setter that looks up the fixture from argument 0 and runs the statement only if it
// exists. The statement refers to the local f, and any further argument is read only after the
// lookup succeeds.
#define FIXTURE_SETTER(name, statement)           \
    BUILTIN_ROUTINE(name) {                       \
        CPhysicsFixture* f = check_fixture(I(0)); \
        if (f != nullptr) statement;              \
    }
// The kinematic setter takes no value, so it can only switch the property on. The collision group
// is narrowed to 16 bits, which keeps values from -32768 to 32767 unchanged.
FIXTURE_SETTER(physics_fixture_set_kinematic, f->kinematic = true)
FIXTURE_SETTER(physics_fixture_set_awake, f->awake = B(1))
FIXTURE_SETTER(physics_fixture_set_density, f->density = R(1))
FIXTURE_SETTER(physics_fixture_set_restitution, f->restitution = R(1))
FIXTURE_SETTER(physics_fixture_set_friction, f->friction = R(1))
FIXTURE_SETTER(physics_fixture_set_collision_group, f->group = int16_t(I(1)))
FIXTURE_SETTER(physics_fixture_set_sensor, f->sensor = B(1))
FIXTURE_SETTER(physics_fixture_set_linear_damping, f->linear_damping = R(1))
FIXTURE_SETTER(physics_fixture_set_angular_damping, f->angular_damping = R(1))
FIXTURE_SETTER(physics_fixture_set_polygon_shape, physics_fixture_set_polygon_shape_direct(f))
FIXTURE_SETTER(physics_fixture_set_chain_shape, physics_fixture_set_chain_shape_direct(f, B(1)))
#undef FIXTURE_SETTER

BUILTIN_ROUTINE(physics_fixture_set_circle_shape) {
    // The fixture is looked up before the world, so when both are missing only the fixture is
    // reported.
    CPhysicsFixture* f = check_fixture(I(0));
    if (f == nullptr) return;
    // Shape sizes are stored in metres, which is why a world must exist before a shape is set: at
    // a scale of 0.1, a radius of 32 pixels becomes 3.2. Changing the scale later does not pass
    // through this conversion again.
    if (const CPhysicsWorld* world = check_world())
        physics_fixture_set_circle_shape_direct(f, R(1) * world->scale);
}
BUILTIN_ROUTINE(physics_fixture_set_box_shape) {
    CPhysicsFixture* f = check_fixture(I(0));
    if (f == nullptr) return;
    if (const CPhysicsWorld* world = check_world())
        physics_fixture_set_box_shape_direct(f, R(1) * world->scale, R(2) * world->scale);
}
BUILTIN_ROUTINE(physics_fixture_set_edge_shape) {
    CPhysicsFixture* f = check_fixture(I(0));
    if (f == nullptr) return;
    if (const CPhysicsWorld* world = check_world()) {
        // Both end points are scaled, so an edge from (0, 0) to (200, 50) at a scale of 0.1 runs
        // from (0, 0) to (20, 5).
        const float s = world->scale;
        physics_fixture_set_edge_shape_direct(f, R(1) * s, R(2) * s, R(3) * s, R(4) * s);
    }
}
BUILTIN_ROUTINE(physics_fixture_add_point) {
    CPhysicsFixture* f = check_fixture(I(0));
    if (f == nullptr) return;
    const CPhysicsWorld* world = check_world();
    if (world == nullptr) return;
    // The direct function decides whether the point is accepted; a refusal is reported here and
    // the script gets no other signal.
    if (!physics_fixture_add_point_direct(f, R(1) * world->scale, R(2) * world->scale))
        report(
            "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

namespace {

// Binds one fixture to each live instance the target names and returns the last binding's id. It
// gives -1 when the fixture or world is missing or when no live instance matches.
int32_t physics_fixture_bind_direct(int32_t id, CInstance* self, int32_t target, float x_offset,
                                    float y_offset) {
    CPhysicsFixture* f = check_fixture(id);
    if (f == nullptr) return -1;
    CPhysicsWorld* world = current_physics_world();
    if (world == nullptr) {
        report(kNoBindWorld);
        return -1;
    }
    // With several targets each binding overwrites this value, so the ids of the earlier ones do
    // not reach the script.
    int32_t last = -1;
    // The caller's instance is passed as both self and other, unlike in the overlap test and in
    // fixture removal.
    for_each_target(target, self, self, [&](CInstance* i) {
        last = world->bind_fixture(f, i, x_offset, y_offset);
        return true;
    });
    return last;
}

}  // namespace

BUILTIN_ROUTINE(physics_fixture_bind) {
    // The result is set before any argument is read, so it already holds the failure value if
    // reading does not complete.
    result_set_real(result, -1);
    const int32_t target = I(1), id = I(0);
    result_set_real(result, physics_fixture_bind_direct(id, self, target, 0, 0));
}
BUILTIN_ROUTINE(physics_fixture_bind_ext) {
    result_set_real(result, -1);
    // Separate declarations fix the order in which arguments are converted; inside one call's
    // argument list C++ would leave it unspecified. The offsets go to the world as given, without
    // a multiplication by scale here.
    const float y_offset = R(3), x_offset = R(2);
    const int32_t target = I(1), id = I(0);
    result_set_real(result, physics_fixture_bind_direct(id, self, target, x_offset, y_offset));
}
BUILTIN_ROUTINE(physics_fixture_delete) {
    // There is no fixture check in this routine, so an unknown id goes straight to the direct
    // function.
    physics_fixture_delete_direct(I(0));
}

// ---- bodies

#define BODY_POINT_VECTOR(name, method)             \
    BUILTIN_ROUTINE(name) {                         \
        CPhysicsObject* o = check_body(self);       \
        if (o == nullptr) return;                   \
        const CPhysicsWorld* world = check_world(); \
        if (world == nullptr) return;               \
        const float s = world->scale;               \
        o->method(R(0) * s, R(1) * s, R(2), R(3));  \
    }
// In these four, arguments 0 and 1 are a position and are scaled, while 2 and 3 are the force or
// impulse vector and are not. At a scale of 0.1, point (100, 50) with vector (0, 20) calls the
// method with (10, 5, 0, 20).
BODY_POINT_VECTOR(physics_apply_force, apply_force)
BODY_POINT_VECTOR(physics_apply_impulse, apply_impulse)
BODY_POINT_VECTOR(physics_apply_local_force, apply_local_force)
BODY_POINT_VECTOR(physics_apply_local_impulse, apply_local_impulse)
#undef BODY_POINT_VECTOR

BUILTIN_ROUTINE(physics_apply_angular_impulse) {
    CPhysicsObject* o = check_body(self);
    // The world must exist although nothing is read from it; the && makes sure it is looked up and
    // reported only when the body was found.
    if (o != nullptr && check_world() != nullptr) o->apply_angular_impulse(R(0));
}
BUILTIN_ROUTINE(physics_apply_torque) {
    // Needs only a body, since no length has to be converted.
    if (CPhysicsObject* o = check_body(self)) o->apply_torque(R(0));
}
BUILTIN_ROUTINE(physics_mass_properties) {
    CPhysicsObject* o = check_body(self);
    if (o == nullptr) return;
    const CPhysicsWorld* world = check_world();
    if (world == nullptr) return;
    // Only the two middle arguments are lengths and get the scale; the first and last are passed
    // through.
    o->set_mass_data(R(0), R(1) * world->scale, R(2) * world->scale, R(3));
}
BUILTIN_ROUTINE(physics_draw_debug) {
    const CPhysicsWorld* world = check_world();
    // The inverse of scale turns metres back into pixels: 0.1 gives a factor of 10. A null self
    // draws nothing and is not reported, and the drawing function itself returns on a null body
    // record.
    if (world != nullptr && self != nullptr)
        physics_object_draw_debug(self->physics_object(), 1.0f / world->scale);
}
BUILTIN_ROUTINE(physics_test_overlap) {
    result_set_real(result, 0);
    // This must come before the target is resolved, because it also guarantees that self is not
    // null when its object_index is read.
    if (check_body(self) == nullptr) return;
    int32_t target = I(3);
    // Here -1 means the caller's own object, so the test covers the instances of that object and
    // not just the caller.
    if (target == -1) target = self->object_index;
    const CPhysicsWorld* world = check_world();
    if (world == nullptr) return;
    // The position to test is brought to metres and radians, so (100, 40) at 90 degrees with a
    // scale of 0.1 becomes (10, 4) at about 1.5708.
    const float x = R(0) * world->scale, y = R(1) * world->scale, angle = R(2) * kPi / 180.0f;
    for_each_target(target, self, other, [&](CInstance* i) {
        // Returning true moves on to the next instance; the first overlap sets the result to 1 and
        // ends the walk.
        if (!world->test_overlap(self, i, x, y, angle)) return true;
        result_set_real(result, 1);
        return false;
    });
}
BUILTIN_ROUTINE(physics_remove_fixture) {
    result_set_real(result, -1);
    // Only the existence of the world matters here; removal itself goes through each instance's
    // body.
    if (check_world(kNoBindWorld) == nullptr) return;
    const int32_t target = I(0), binding = I(1);
    for_each_target(target, self, other, [&](CInstance* i) {
        // Instances without a body leave the result alone, so -1 remains if none had one.
        // Otherwise the last body visited decides: 1 for the first and 0 for the second gives 0.
        if (i->physics_object() != nullptr)
            result_set_real(result, i->physics_object()->remove_fixture(binding) ? 1 : 0);
        return true;
    });
}

// Generates a getter and setter pair for one material property of the caller's body. Without a
// body the getter leaves -1, while the setter's result is 0 whether or not it wrote anything.
#define BODY_MATERIAL(name, getter, setter)                                                 \
    BUILTIN_ROUTINE(physics_get_##name) {                                                   \
        result_set_real(result, -1);                                                        \
        if (CPhysicsObject* o = check_body(self)) result_set_real(result, o->getter(I(0))); \
    }                                                                                       \
    BUILTIN_ROUTINE(physics_set_##name) {                                                   \
        result_set_real(result, 0);                                                         \
        if (CPhysicsObject* o = check_body(self)) o->setter(I(0), R(1));                    \
    }
BODY_MATERIAL(friction, get_friction, set_friction)
BODY_MATERIAL(density, get_density, set_density)
BODY_MATERIAL(restitution, get_restitution, set_restitution)
#undef BODY_MATERIAL

// ---- joints

namespace {

// -1 self, -2 other, an object's first instance (its own or a descendant's), or an instance id.
CInstance* resolve_instance(int32_t value, CInstance* self, CInstance* other) {
    if (value == -1) return self;
    if (value == -2) return other;
    // Values split at 100000: 99999 is looked up as an object index, 100001 as an instance id, and
    // a negative value other than -1 and -2 gives null.
    if (value >= 0 && value < 100000) {
        const CObject* object = object_find_by_index(value);
        if (object == nullptr) return nullptr;
        // An object can exist with no instances, so the list is tested before its first element is
        // taken.
        const InstancePlaces& instances = InstanceStore::of_object_tree(object);
        return instances.empty() ? nullptr : instances[0];
    }
    return value >= 100000 ? instance_find_by_id(value) : nullptr;
}

// The checks every joint creator makes; the two bodies and the world, or false after reporting.
struct JointEnds {
    // The three pointers are borrowed, and they are filled in only when joint_ends returns true.
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
    CPhysicsWorld* world = nullptr;
};
// Resolves arguments 0 and 1 to instances, then checks their bodies, the gear joints if asked for,
// and the world, stopping at the first failure after one report. On false, ends is left untouched.
// Only the gear creator passes gear_joints.
bool joint_ends(ScriptValue* args, CInstance* self, CInstance* other, const char* missing_body,
                JointEnds* ends, CPhysicsJoint** gear_joints = nullptr) {
    CInstance* found[2] = {};
    for (int n = 0; n < 2; ++n) {
        const int32_t value = I(n);
        found[n] = resolve_instance(value, self, other);
        // Both instances must be found before either body is read, since the checks below
        // dereference them without another test.
        if (found[n] == nullptr) {
            char text[256];
            std::snprintf(text, sizeof text, "Unable to find instance: %d", value);
            report(text);
            return false;
        }
    }
    CPhysicsWorld* world = current_physics_world();
    if (found[0]->physics_object() == nullptr || found[1]->physics_object() == nullptr) {
        // If there is no world at all, that is reported as the cause in place of the caller's
        // missing-body text.
        report(world != nullptr ? missing_body : kNoWorld);
        return false;
    }
    if (gear_joints != nullptr) {
        // Gear joints refer to two existing joints, given in arguments 2 and 3. The second lookup
        // is skipped when the first fails, so testing the second pointer covers both.
        gear_joints[0] = find_physics_joint(I(2));
        gear_joints[1] = gear_joints[0] != nullptr ? find_physics_joint(I(3)) : nullptr;
        if (gear_joints[1] == nullptr) {
            report(kNoJoint);
            return false;
        }
    }
    // This is reached without a world only when both instances still have a body record, a case
    // the body check above does not catch.
    if (world == nullptr) {
        report(kNoWorld);
        return false;
    }
    *ends = {found[0]->physics_object(), found[1]->physics_object(), world};
    return true;
}

constexpr const char* kPulleyText =
    "physics_joint_pulley_create: An instance does not have an associated physics representation";

}  // namespace

BUILTIN_ROUTINE(physics_joint_distance_create) {
    // Joint creators store -1 first, so the early return after a failed check leaves the script
    // with a failure value.
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(
            args, self, other,
            "physics_joint_distance_create: An instance does not have an associated physics representation",
            &e))
        return;
    // Coordinates and lengths are handed over as the script gave them, together with the world;
    // this routine applies no scale.
    result_set_real(result, physics_create_distance_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), B(6)));
}
BUILTIN_ROUTINE(physics_joint_rope_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(
            args, self, other,
            "physics_rope_distance_create: An instance does not have an associated physics representation",
            &e))
        return;
    result_set_real(result, physics_create_rope_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), R(6), B(7)));
}
BUILTIN_ROUTINE(physics_joint_revolute_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(
            args, self, other,
            "physics_joint_revolute_create: An instance does not have an associated physics representation",
            &e))
        return;
    // The limits are converted here, so -45 and 45 degrees reach the joint as about -0.785 and
    // 0.785. The remaining numeric arguments are passed unchanged.
    const float lower = R(4) * kPi / 180.0f, upper = R(5) * kPi / 180.0f;
    result_set_real(result, physics_create_revolute_joint(e.world, e.a, e.b, R(2), R(3), lower, upper, B(6),
                                                          R(7), R(8), B(9), B(10)));
}
BUILTIN_ROUTINE(physics_joint_prismatic_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(
            args, self, other,
            "physics_joint_prismatic_create: An instance does not have an associated physics representation",
            &e))
        return;
    // Unlike the revolute creator, this one converts nothing: arguments 2 to 12 go through in
    // script order.
    result_set_real(result, physics_create_prismatic_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), R(6),
                                                           R(7), B(8), R(9), R(10), B(11), B(12)));
}
BUILTIN_ROUTINE(physics_joint_pulley_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(args, self, other, kPulleyText, &e)) return;
    result_set_real(result, physics_create_pulley_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), R(6), R(7),
                                                        R(8), R(9), R(10), B(11)));
}
BUILTIN_ROUTINE(physics_joint_wheel_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(args, self, other, kPulleyText, &e)) return;
    result_set_real(result, physics_create_wheel_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), B(6), R(7),
                                                       R(8), R(9), R(10), B(11)));
}
BUILTIN_ROUTINE(physics_joint_gear_create) {
    result_set_real(result, -1);
    JointEnds e;
    CPhysicsJoint* joints[2] = {};
    if (!joint_ends(
            args, self, other,
            "physics_joint_gear_create: An instance does not have an associated physics representation", &e,
            joints))
        return;
    // The joints come from joint_ends, which has already made sure both exist, so the next
    // argument read is number 4.
    result_set_real(result, physics_create_gear_joint(e.world, e.a, e.b, joints[0], joints[1], R(4)));
}
BUILTIN_ROUTINE(physics_joint_weld_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(args, self, other, kPulleyText, &e)) return;
    result_set_real(result, physics_create_weld_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), R(6), B(7)));
}
BUILTIN_ROUTINE(physics_joint_friction_create) {
    result_set_real(result, -1);
    JointEnds e;
    if (!joint_ends(args, self, other, kPulleyText, &e)) return;
    result_set_real(result, physics_create_friction_joint(e.world, e.a, e.b, R(2), R(3), R(4), R(5), B(6)));
}

BUILTIN_ROUTINE(physics_joint_enable_motor) {
    // The joint is looked up first; an unknown id is reported and argument 1 is not read.
    if (CPhysicsJoint* j = check_joint(I(0))) physics_joint_enable_motor_direct(j, B(1));
}
BUILTIN_ROUTINE(physics_joint_get_value) {
    // A missing joint yields 0, which a script cannot tell apart from a real value of 0 except by
    // the report.
    result_set_real(result, 0);
    if (const CPhysicsJoint* j = check_joint(I(0)))
        result_set_real(result, physics_joint_get_value_direct(j, I(1)));
}
BUILTIN_ROUTINE(physics_joint_set_value) {
    if (CPhysicsJoint* j = check_joint(I(0))) physics_joint_set_value_direct(j, I(1), R(2));
}
BUILTIN_ROUTINE(physics_joint_delete) {
    // Checks the world but not the joint, so the id goes to the registry without a missing-joint
    // report from here.
    if (check_world() != nullptr) joint_registry_delete(I(0));
}

#undef I
#undef U
#undef R
#undef B

// Hands the script names and their routines to the registrar. The third field of a row is one more
// than the highest argument index its routine reads: the revolute creator reads 0 to 10 and is
// listed with 11. Reading a further argument means raising that number too. The table is static,
// so its rows outlive this call.
void register_physics_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"physics_world_create", F_physics_world_create, 1, 1},
        {"physics_world_gravity", F_physics_world_gravity, 2, 1},
        {"physics_world_update_speed", F_physics_world_update_speed, 1, 1},
        {"physics_world_update_iterations", F_physics_world_update_iterations, 1, 1},
        {"physics_world_draw_debug", F_physics_world_draw_debug, 1, 1},
        {"physics_pause_enable", F_physics_pause_enable, 1, 1},
        {"physics_fixture_create", F_physics_fixture_create, 0, 1},
        {"physics_fixture_set_kinematic", F_physics_fixture_set_kinematic, 1, 1},
        {"physics_fixture_set_awake", F_physics_fixture_set_awake, 2, 1},
        {"physics_fixture_set_density", F_physics_fixture_set_density, 2, 1},
        {"physics_fixture_set_restitution", F_physics_fixture_set_restitution, 2, 1},
        {"physics_fixture_set_friction", F_physics_fixture_set_friction, 2, 1},
        {"physics_fixture_set_collision_group", F_physics_fixture_set_collision_group, 2, 1},
        {"physics_fixture_set_sensor", F_physics_fixture_set_sensor, 2, 1},
        {"physics_fixture_set_linear_damping", F_physics_fixture_set_linear_damping, 2, 1},
        {"physics_fixture_set_angular_damping", F_physics_fixture_set_angular_damping, 2, 1},
        {"physics_fixture_set_circle_shape", F_physics_fixture_set_circle_shape, 2, 1},
        {"physics_fixture_set_box_shape", F_physics_fixture_set_box_shape, 3, 1},
        {"physics_fixture_set_edge_shape", F_physics_fixture_set_edge_shape, 5, 1},
        {"physics_fixture_set_polygon_shape", F_physics_fixture_set_polygon_shape, 1, 1},
        {"physics_fixture_set_chain_shape", F_physics_fixture_set_chain_shape, 2, 1},
        {"physics_fixture_add_point", F_physics_fixture_add_point, 3, 1},
        {"physics_fixture_bind", F_physics_fixture_bind, 2, 1},
        {"physics_fixture_bind_ext", F_physics_fixture_bind_ext, 4, 1},
        {"physics_fixture_delete", F_physics_fixture_delete, 1, 1},
        {"physics_apply_force", F_physics_apply_force, 4, 1},
        {"physics_apply_impulse", F_physics_apply_impulse, 4, 1},
        {"physics_apply_angular_impulse", F_physics_apply_angular_impulse, 1, 1},
        {"physics_apply_local_force", F_physics_apply_local_force, 4, 1},
        {"physics_apply_local_impulse", F_physics_apply_local_impulse, 4, 1},
        {"physics_apply_torque", F_physics_apply_torque, 1, 1},
        {"physics_mass_properties", F_physics_mass_properties, 4, 1},
        {"physics_draw_debug", F_physics_draw_debug, 0, 1},
        {"physics_test_overlap", F_physics_test_overlap, 4, 1},
        {"physics_remove_fixture", F_physics_remove_fixture, 2, 1},
        {"physics_get_friction", F_physics_get_friction, 1, 1},
        {"physics_get_density", F_physics_get_density, 1, 1},
        {"physics_get_restitution", F_physics_get_restitution, 1, 1},
        {"physics_set_friction", F_physics_set_friction, 2, 1},
        {"physics_set_density", F_physics_set_density, 2, 1},
        {"physics_set_restitution", F_physics_set_restitution, 2, 1},
        {"physics_joint_distance_create", F_physics_joint_distance_create, 7, 1},
        {"physics_joint_rope_create", F_physics_joint_rope_create, 8, 1},
        {"physics_joint_revolute_create", F_physics_joint_revolute_create, 11, 1},
        {"physics_joint_prismatic_create", F_physics_joint_prismatic_create, 13, 1},
        {"physics_joint_pulley_create", F_physics_joint_pulley_create, 12, 1},
        {"physics_joint_wheel_create", F_physics_joint_wheel_create, 12, 1},
        {"physics_joint_gear_create", F_physics_joint_gear_create, 5, 1},
        {"physics_joint_weld_create", F_physics_joint_weld_create, 8, 1},
        {"physics_joint_friction_create", F_physics_joint_friction_create, 7, 0},
        {"physics_joint_enable_motor", F_physics_joint_enable_motor, 2, 1},
        {"physics_joint_get_value", F_physics_joint_get_value, 2, 1},
        {"physics_joint_set_value", F_physics_joint_set_value, 3, 1},
        {"physics_joint_delete", F_physics_joint_delete, 1, 1},
    };
    add_builtins(builtins, kEntries);
}
