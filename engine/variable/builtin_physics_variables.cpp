// The phy_* built-in variables: an instance's physics body in pixels and degrees. Without a body
// (or, for the world-scaled ones, without a world in the current room) an access fails silently:
// false, the destination and the body unchanged. The collision variables read the contact whose
// events are being performed and need only the world.

#include <cmath>

#include "engine/object/instance.h"
#include "engine/physics/physics_world.h"
#include "engine/variable/builtin_variable_families.h"

namespace {
namespace physics_variables {

using I = CInstance;
using V = ScriptValue;

// Single precision, like the body's angles. Only the getters convert with it: an angle of half of
// kPi reads as 90. The setters hand the written degrees to the physics object as they are.
constexpr float kPi = 3.1415927f;

// Returning true lets a getter chain its guard and its store in one expression: with a false
// guard, && skips this call, so the destination keeps its value and the getter returns false.
bool give(V* result, double x) {
    value_set_real(result, x);
    return true;
}

// Box2D works in float32, so a written real is narrowed here before any scaling.
float as_float(V* value) {
    return float(builtin_value_real(value));
}

// For variables that hold no length and so need no scale. They work on the body even when the
// current room has no physics world. Null for a null instance or one without a physics object.
b2Body* body_of(const I* i) {
    return i != nullptr && i->physics_object() != nullptr ? i->physics_object()->body : nullptr;
}

// The body and the world whose scale converts its lengths.
struct Scaled {
    // Both are set or both are null, since scaled() fills them together. Callers test the pair
    // once and may then use either.
    CPhysicsObject* object;
    CPhysicsWorld* world;
    explicit operator bool() const { return object != nullptr && world != nullptr; }
};
// The scale is world units per pixel, so getters divide by it and setters multiply. With a scale
// of 0.1, a body at 3.2 reads as 32 pixels, and writing 32 puts it back at 3.2. It comes from the
// current room's world, not from the body's own.
Scaled scaled(const I* i) {
    CPhysicsWorld* world = current_physics_world();
    if (i == nullptr || i->physics_object() == nullptr || world == nullptr) return {nullptr, nullptr};
    return {i->physics_object(), world};
}

// Turns a per-second velocity into a per-step one. It is asked for on each access, so phy_speed_x
// follows a change of the physics rate while the body's velocity stays the same.
float steps_per_second() {
    return float(physics_frame_rate());
}

bool get_phy_position_x(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    return s && give(r, s.object->body->GetPosition().x / s.world->scale);
}
bool set_phy_position_x(I* i, int32_t, V* v) {
    const Scaled s = scaled(i);
    if (!s) return false;
    // The object takes both coordinates at once, so the other axis is passed back in world units
    // as the body has it. Scaling it too would move the body along y on each write to x.
    s.object->set_position(as_float(v) * s.world->scale, s.object->body->GetPosition().y);
    return true;
}
bool get_phy_position_y(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    return s && give(r, s.object->body->GetPosition().y / s.world->scale);
}
bool set_phy_position_y(I* i, int32_t, V* v) {
    const Scaled s = scaled(i);
    if (!s) return false;
    s.object->set_position(s.object->body->GetPosition().x, as_float(v) * s.world->scale);
    return true;
}

bool get_phy_rotation(I* i, int32_t, V* r) {
    // Needs the body only, because an angle has no scale to convert.
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetAngle() * 180.0f / kPi);
}
bool set_phy_rotation(I* i, int32_t, V* v) {
    if (body_of(i) == nullptr) return false;
    // Goes through the physics object rather than the body, as the position and velocity setters
    // do, while damping and the flags are set on the body directly.
    i->physics_object()->set_rotation(as_float(v));
    return true;
}

bool get_phy_angular_velocity(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetAngularVelocity() * 180.0f / kPi);
}
bool set_phy_angular_velocity(I* i, int32_t, V* v) {
    if (body_of(i) == nullptr) return false;
    i->physics_object()->set_angular_velocity(as_float(v));
    return true;
}

// Velocity per second (factor 1) or per step (factor steps per second).
bool get_velocity(I* i, V* r, bool x_axis, float per) {
    const Scaled s = scaled(i);
    if (!s) return false;
    const b2Vec2 v = s.object->body->GetLinearVelocity();
    // With a scale of 0.1 and 60 steps per second, a body velocity of 6 reads as 60 pixels per
    // second (per = 1) or as 1 pixel per step (per = 60).
    return give(r, float((x_axis ? v.x : v.y) / s.world->scale / per));
}
bool set_velocity(I* i, V* value, bool x_axis, float per) {
    const Scaled s = scaled(i);
    if (!s) return false;
    const b2Vec2 v = s.object->body->GetLinearVelocity();
    // The inverse of the getter: 1 pixel per step becomes 1 * 0.1 * 60 = 6 world units per second.
    // Getter and setter of one variable must pass the same factor, or a value would not read back
    // as written.
    const float written = as_float(value) * s.world->scale * per;
    // Only the chosen axis changes. The other keeps the component just read from the body, already
    // in world units.
    s.object->set_linear_velocity(x_axis ? written : v.x, x_axis ? v.y : written);
    return true;
}
bool get_phy_linear_velocity_x(I* i, int32_t, V* r) {
    return get_velocity(i, r, true, 1);
}
bool set_phy_linear_velocity_x(I* i, int32_t, V* v) {
    return set_velocity(i, v, true, 1);
}
bool get_phy_linear_velocity_y(I* i, int32_t, V* r) {
    return get_velocity(i, r, false, 1);
}
bool set_phy_linear_velocity_y(I* i, int32_t, V* v) {
    return set_velocity(i, v, false, 1);
}
bool get_phy_speed_x(I* i, int32_t, V* r) {
    return get_velocity(i, r, true, steps_per_second());
}
bool set_phy_speed_x(I* i, int32_t, V* v) {
    return set_velocity(i, v, true, steps_per_second());
}
bool get_phy_speed_y(I* i, int32_t, V* r) {
    return get_velocity(i, r, false, steps_per_second());
}
bool set_phy_speed_y(I* i, int32_t, V* v) {
    return set_velocity(i, v, false, steps_per_second());
}
// The length of the velocity in pixels per step, so it agrees with phy_speed_x and phy_speed_y:
// components of 3 and 4 read as 5. It has no sign and no direction to write back, and its table
// row is read-only.
bool get_phy_speed(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    if (!s) return false;
    const b2Vec2 v = s.object->body->GetLinearVelocity();
    const float per = steps_per_second();
    const float x = float(v.x / s.world->scale / per), y = float(v.y / s.world->scale / per);
    return give(r, std::sqrt(x * x + y * y));
}

bool get_phy_angular_damping(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetAngularDamping());
}
bool set_phy_angular_damping(I* i, int32_t, V* v) {
    b2Body* b = body_of(i);
    // Without a body nothing is written, and the null test is returned as the result, so the
    // caller sees the failure.
    if (b != nullptr) b->SetAngularDamping(as_float(v));
    return b != nullptr;
}
bool get_phy_linear_damping(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetLinearDamping());
}
bool set_phy_linear_damping(I* i, int32_t, V* v) {
    b2Body* b = body_of(i);
    if (b != nullptr) b->SetLinearDamping(as_float(v));
    return b != nullptr;
}

// Flags: read as 1 or 0, written as value > 0.5.
bool flag_of(V* v) {
    // Compares the real itself without rounding it first, unlike builtin_value_bool. Exactly 0.5
    // is false, 0.6 is true and negative values are false.
    return builtin_value_real(v) > 0.5;
}
bool get_phy_bullet(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->IsBullet() ? 1 : 0);
}
bool set_phy_bullet(I* i, int32_t, V* v) {
    b2Body* b = body_of(i);
    if (b != nullptr) b->SetBullet(flag_of(v));
    return b != nullptr;
}
bool get_phy_fixed_rotation(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->IsFixedRotation() ? 1 : 0);
}
bool set_phy_fixed_rotation(I* i, int32_t, V* v) {
    b2Body* b = body_of(i);
    // When the flag changes, Box2D also stops the body's spin and recomputes its mass data, so
    // phy_angular_velocity and phy_inertia can read differently afterwards.
    if (b != nullptr) b->SetFixedRotation(flag_of(v));
    return b != nullptr;
}
bool get_phy_active(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->IsEnabled() ? 1 : 0);
}
bool set_phy_active(I* i, int32_t, V* v) {
    b2Body* b = body_of(i);
    // Box2D does not allow a body to be enabled or disabled while its world is locked, that is
    // during a step and its contact callbacks. A write made then is dropped, yet it still returns
    // true, because the result only tells whether a body exists.
    if (b != nullptr && !b->GetWorld()->IsLocked()) b->SetEnabled(flag_of(v));
    return b != nullptr;
}

bool get_phy_mass(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    // Box2D's own mass, not divided by the world's scale. The same holds for the inertia below,
    // which Box2D gives about the body's origin and not about its centre of mass.
    return b != nullptr && give(r, b->GetMass());
}
bool get_phy_inertia(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetInertia());
}
bool get_phy_com_x(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    // The centre of mass in room pixels. It differs from phy_position_x when the fixtures are not
    // balanced around the body's origin.
    return s && give(r, s.object->body->GetWorldCenter().x / s.world->scale);
}
bool get_phy_com_y(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    return s && give(r, s.object->body->GetWorldCenter().y / s.world->scale);
}
bool get_phy_dynamic(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    // A static body reads 0 here and in phy_kinematic, so the two together tell the three body
    // types apart.
    return b != nullptr && give(r, b->GetType() == b2_dynamicBody ? 1 : 0);
}
bool get_phy_kinematic(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    return b != nullptr && give(r, b->GetType() == b2_kinematicBody ? 1 : 0);
}
bool get_phy_sleeping(I* i, int32_t, V* r) {
    const b2Body* b = body_of(i);
    // Inverted, since Box2D keeps the awake state: an awake body reads 0.
    return b != nullptr && give(r, b->IsAwake() ? 0 : 1);
}
bool get_phy_position_xprevious(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    // The previous position is kept in world units, like the body's own, so it needs the same
    // division as the current one.
    return s && give(r, s.object->previous_x / s.world->scale);
}
bool get_phy_position_yprevious(I* i, int32_t, V* r) {
    const Scaled s = scaled(i);
    return s && give(r, s.object->previous_y / s.world->scale);
}

bool get_phy_collision_points(I* i, int32_t, V* r) {
    const CPhysicsWorld* world = current_physics_world();
    // Needs no body of the instance, only the world, which does the counting.
    return world != nullptr && give(r, world->contact_point_count(i));
}
bool get_contact(I* i, int32_t index, V* r, bool normal, bool x_axis) {
    const CPhysicsWorld* world = current_physics_world();
    float x = 0, y = 0;
    if (world == nullptr) return false;
    // The world decides whether the instance and index name a contact. If not, the zeros in x and
    // y are not stored and the read fails. The values are passed on as the world returns them,
    // with no scale applied here.
    const bool found =
        normal ? world->contact_normal(i, index, &x, &y) : world->contact_point(i, index, &x, &y);
    return found && give(r, x_axis ? x : y);
}
bool get_phy_collision_x(I* i, int32_t index, V* r) {
    return get_contact(i, index, r, false, true);
}
bool get_phy_collision_y(I* i, int32_t index, V* r) {
    return get_contact(i, index, r, false, false);
}
bool get_phy_col_normal_x(I* i, int32_t index, V* r) {
    return get_contact(i, index, r, true, true);
}
bool get_phy_col_normal_y(I* i, int32_t index, V* r) {
    return get_contact(i, index, r, true, false);
}

// A row needs a getter of the matching name, and an RW row a setter too. RO rows carry a null
// setter, which marks the variable as read-only.
const BuiltinVariableDef kDefs[] = {
    BUILTIN_VARIABLE_RW(phy_rotation),
    BUILTIN_VARIABLE_RW(phy_position_x),
    BUILTIN_VARIABLE_RW(phy_position_y),
    BUILTIN_VARIABLE_RW(phy_angular_velocity),
    BUILTIN_VARIABLE_RW(phy_linear_velocity_x),
    BUILTIN_VARIABLE_RW(phy_linear_velocity_y),
    BUILTIN_VARIABLE_RW(phy_speed_x),
    BUILTIN_VARIABLE_RW(phy_speed_y),
    BUILTIN_VARIABLE_RW(phy_angular_damping),
    BUILTIN_VARIABLE_RW(phy_linear_damping),
    BUILTIN_VARIABLE_RW(phy_bullet),
    BUILTIN_VARIABLE_RW(phy_fixed_rotation),
    BUILTIN_VARIABLE_RW(phy_active),
    BUILTIN_VARIABLE_RO(phy_mass),
    BUILTIN_VARIABLE_RO(phy_inertia),
    BUILTIN_VARIABLE_RO(phy_com_x),
    BUILTIN_VARIABLE_RO(phy_com_y),
    BUILTIN_VARIABLE_RO(phy_speed),
    BUILTIN_VARIABLE_RO(phy_dynamic),
    BUILTIN_VARIABLE_RO(phy_kinematic),
    BUILTIN_VARIABLE_RO(phy_sleeping),
    BUILTIN_VARIABLE_RO(phy_position_xprevious),
    BUILTIN_VARIABLE_RO(phy_position_yprevious),
    BUILTIN_VARIABLE_RO(phy_collision_points),
    BUILTIN_VARIABLE_RO(phy_collision_x),
    BUILTIN_VARIABLE_RO(phy_collision_y),
    BUILTIN_VARIABLE_RO(phy_col_normal_x),
    BUILTIN_VARIABLE_RO(phy_col_normal_y),
};

}  // namespace physics_variables
}  // namespace

// The span points at a static table, so it stays valid after the call.
std::span<const BuiltinVariableDef> physics_variable_defs() {
    return physics_variables::kDefs;
}
