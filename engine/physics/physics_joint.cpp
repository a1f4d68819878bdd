/*
 * Creates, finds, changes and destroys joints, each kept as a record under an id in the shared
 * physics state. Creation wakes both bodies, fills a library definition with lengths turned into
 * metres, and registers the result; the library joint carries the id back in its user data. The
 * record's kind tells which library class the joint has, and the casts here depend on it.
 * Frequency and damping ratio live in the record, because the library stores only the stiffness
 * and damping worked out from them.
 */
#include "engine/physics/physics_joint.h"

#include <map>
#include <memory>

#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr float kPhysicsJointPi = 3.1415927f;

std::map<int32_t, std::unique_ptr<CPhysicsJoint>>& registry() {
    return g_physics.joints;
}

// The solver skips sleeping bodies, so a joint added to a resting pair would have no effect until
// something else woke them.
void wake_both(CPhysicsObject* a, CPhysicsObject* b) {
    a->body->SetAwake(true);
    b->body->SetAwake(true);
}

// The Initialize calls that follow set the bodies again, but the rope joint has no such call and
// relies on this.
void fill_common(b2JointDef* def, CPhysicsObject* a, CPhysicsObject* b, bool collide) {
    def->bodyA = a->body;
    def->bodyB = b->body;
    def->collideConnected = collide;
}

// Makes the library joint and its record, and returns the new id. The library creates joints only
// outside a step, so this must not be reached from a contact callback. Kinds without a spring
// leave frequency and damping ratio at 0.
int32_t create(CPhysicsWorld* w, const b2JointDef& def, PhysicsJointKind kind, float frequency = 0,
               float damping_ratio = 0) {
    auto record = std::make_unique<CPhysicsJoint>();
    record->world = w;
    record->joint = w->library().CreateJoint(&def);
    record->id = ++g_physics.last_joint_id;
    record->kind = kind;
    record->frequency = frequency;
    record->damping_ratio = damping_ratio;
    // Stores the id as a number, not the record's address, so that a lookup from a library joint
    // goes through the registry.
    record->joint->GetUserData().pointer = uintptr_t(record->id);
    // Read before the move, which leaves the local pointer empty.
    const int32_t id = record->id;
    registry()[id] = std::move(record);
    return id;
}

// A distance joint without a frequency is a rigid rod; with one a spring around its length.
void apply_distance_spring(CPhysicsJoint* j) {
    auto* d = static_cast<b2DistanceJoint*>(j->joint);
    float stiffness = 0, damping = 0;
    // Without a frequency both values stay 0, which selects the rod below.
    if (j->frequency > 0)
        b2LinearStiffness(stiffness, damping, j->frequency, j->damping_ratio, d->GetBodyA(), d->GetBodyB());
    d->SetStiffness(stiffness);
    d->SetDamping(damping);
    // The library clamps a new minimum to the current maximum, so the maximum is opened first.
    // Otherwise a rod going from length 2 to 5 would have its minimum held at 2. A spring keeps
    // this open maximum and may stretch freely.
    d->SetMaxLength(b2_maxFloat);
    if (stiffness > 0) {
        d->SetMinLength(0);
    } else {
        // Equal limits at the rest length make the rod rigid.
        d->SetMinLength(d->GetLength());
        d->SetMaxLength(d->GetLength());
    }
}

void apply_wheel_spring(CPhysicsJoint* j) {
    auto* wheel = static_cast<b2WheelJoint*>(j->joint);
    float stiffness = 0, damping = 0;
    // Stiffness depends on the masses of both bodies as they are at this call. Two bodies of mass
    // 1 have a reduced mass of 0.5, so a frequency of 1 gives 0.5 * (2 * pi)^2, about 19.7, and a
    // damping ratio of 0.5 gives a damping of about 3.14.
    b2LinearStiffness(stiffness, damping, j->frequency, j->damping_ratio, wheel->GetBodyA(),
                      wheel->GetBodyB());
    wheel->SetStiffness(stiffness);
    wheel->SetDamping(damping);
}

void apply_weld_spring(CPhysicsJoint* j) {
    auto* weld = static_cast<b2WeldJoint*>(j->joint);
    float stiffness = 0, damping = 0;
    // A weld's spring resists turning, so it is worked out from rotational inertia instead of
    // mass. At frequency 0 the stiffness is 0, which the library treats as a rigid weld, whereas a
    // wheel without stiffness has no spring at all.
    b2AngularStiffness(stiffness, damping, j->frequency, j->damping_ratio, weld->GetBodyA(),
                       weld->GetBodyB());
    weld->SetStiffness(stiffness);
    weld->SetDamping(damping);
}

// Rebuilds the library's spring values from the record after either number changes; kinds without
// a spring are left alone.
void apply_spring(CPhysicsJoint* j) {
    if (j->kind == kJointDistance) apply_distance_spring(j);
    if (j->kind == kJointWheel) apply_wheel_spring(j);
    if (j->kind == kJointWeld) apply_weld_spring(j);
}

}  // namespace

int32_t physics_create_distance_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float ax,
                                      float ay, float bx, float by, bool collide) {
    wake_both(a, b);
    const float s = w->scale;
    b2DistanceJointDef def;
    fill_common(&def, a, b, collide);
    // Takes the present distance between the anchors as the length and as both limits. At a world
    // scale of 0.1, anchors 50 units apart give 5 metres.
    def.Initialize(a->body, b->body, b2Vec2(ax * s, ay * s), b2Vec2(bx * s, by * s));
    // With no stiffness the joint starts as a rigid rod, which matches the frequency of 0 in its
    // record.
    def.stiffness = 0;
    def.damping = 0;
    return create(w, def, kJointDistance);
}

int32_t physics_create_rope_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float ax, float ay,
                                  float bx, float by, float max_length, bool collide) {
    wake_both(a, b);
    const float s = w->scale;
    b2DistanceJointDef def;
    fill_common(&def, a, b, collide);
    // The anchors are converted by hand because Initialize would fix the length to the present
    // distance, while a rope takes its length from the caller.
    def.localAnchorA = a->body->GetLocalPoint(b2Vec2(ax * s, ay * s));
    def.localAnchorB = b->body->GetLocalPoint(b2Vec2(bx * s, by * s));
    def.maxLength = max_length * s;
    // A minimum of 0 and no stiffness let the bodies come closer freely; only the maximum holds
    // them.
    def.minLength = 0;
    def.length = def.maxLength;
    def.stiffness = 0;
    def.damping = 0;
    // The library class is the distance joint, but the separate kind keeps the spring code and the
    // length field away from it.
    return create(w, def, kJointRope);
}

int32_t physics_create_revolute_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                      float y, float lower, float upper, bool limit, float max_torque,
                                      float speed, bool motor, bool collide) {
    wake_both(a, b);
    b2RevoluteJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(x * w->scale, y * w->scale));
    // The limits reach the library unconverted, so they must be in radians here, although fields
    // 19 and 20 use degrees.
    def.lowerAngle = lower;
    def.upperAngle = upper;
    def.enableLimit = limit;
    def.maxMotorTorque = max_torque;
    def.motorSpeed = speed;
    def.enableMotor = motor;
    return create(w, def, kJointRevolute);
}

// Crossed limits are refused with -1 before the bodies are woken, so a refusal changes nothing.
// The limits are lengths and are scaled: -20 to 50 at a world scale of 0.1 becomes -2 to 5 metres.
// The axis is a direction and is not.
int32_t physics_create_prismatic_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                       float y, float axis_x, float axis_y, float lower, float upper,
                                       bool limit, float max_force, float speed, bool motor, bool collide) {
    // The library stops the process on crossed limits.
    if (lower > upper) return -1;
    wake_both(a, b);
    const float s = w->scale;
    b2PrismaticJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(x * s, y * s), b2Vec2(axis_x, axis_y));
    def.lowerTranslation = lower * s;
    def.upperTranslation = upper * s;
    def.enableLimit = limit;
    def.maxMotorForce = max_force;
    def.motorSpeed = speed;
    def.enableMotor = motor;
    return create(w, def, kJointPrismatic);
}

// The ratio test is negated so that negative values and NaN are refused too, before the bodies are
// woken. The library then keeps length A plus ratio times length B constant: with a ratio of 2,
// side A growing by 2 metres shortens side B by 1.
int32_t physics_create_pulley_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float gax,
                                    float gay, float gbx, float gby, float lax, float lay, float lbx,
                                    float lby, float ratio, bool collide) {
    // The library stops the process on a ratio at or near zero.
    if (!(ratio > b2_epsilon)) return -1;
    wake_both(a, b);
    const float s = w->scale;
    b2PulleyJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(gax * s, gay * s), b2Vec2(gbx * s, gby * s),
                   a->body->GetWorldPoint(b2Vec2(lax, lay)), b->body->GetWorldPoint(b2Vec2(lbx, lby)), ratio);
    return create(w, def, kJointPulley);
}

int32_t physics_create_wheel_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                   float axis_x, float axis_y, bool motor, float max_torque, float speed,
                                   float frequency, float damping_ratio, bool collide) {
    wake_both(a, b);
    b2WheelJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(x * w->scale, y * w->scale), b2Vec2(axis_x, axis_y));
    def.enableMotor = motor;
    def.maxMotorTorque = max_torque;
    def.motorSpeed = speed;
    // Works out the spring for the definition; the two source numbers also go into the record, so
    // that changing one later can reuse the other.
    b2LinearStiffness(def.stiffness, def.damping, frequency, damping_ratio, a->body, b->body);
    return create(w, def, kJointWheel, frequency, damping_ratio);
}

int32_t physics_create_weld_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                  float reference_angle, float frequency, float damping_ratio, bool collide) {
    wake_both(a, b);
    b2WeldJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(x * w->scale, y * w->scale));
    // Set after Initialize, which writes the bodies' present angle difference into this field. The
    // angle comes in degrees and its sign is turned: 90 becomes about -1.571 radians.
    def.referenceAngle = -reference_angle * kPhysicsJointPi / 180.0f;
    b2AngularStiffness(def.stiffness, def.damping, frequency, damping_ratio, a->body, b->body);
    return create(w, def, kJointWeld, frequency, damping_ratio);
}

// Both bodies share one anchor, which is scaled to metres; the two maxima are passed on as they
// come.
int32_t physics_create_friction_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                      float y, float max_force, float max_torque, bool collide) {
    wake_both(a, b);
    b2FrictionJointDef def;
    fill_common(&def, a, b, collide);
    def.Initialize(a->body, b->body, b2Vec2(x * w->scale, y * w->scale));
    def.maxForce = max_force;
    def.maxTorque = max_torque;
    return create(w, def, kJointFriction);
}

int32_t physics_create_gear_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1,
                                  CPhysicsJoint* j2, float ratio) {
    // The library can gear only revolute and prismatic joints, so the other kinds are refused
    // before their bodies are looked at.
    const auto geared = [](const CPhysicsJoint* j) {
        return j->kind == kJointRevolute || j->kind == kJointPrismatic;
    };
    if (!geared(j1) || !geared(j2)) return -1;
    // The gear joins the joints' second bodies. The library stops the process unless both are
    // dynamic, and one body at both ends (one joint named twice, say) puts the gear twice on that
    // body's joint list, which destroying the body then frees twice: both are refused.
    b2Body* first = j1->joint->GetBodyB();
    b2Body* second = j2->joint->GetBodyB();
    if (first == second || first->GetType() != b2_dynamicBody || second->GetType() != b2_dynamicBody)
        return -1;
    wake_both(a, b);
    b2GearJointDef def;
    fill_common(&def, a, b, false);
    def.joint1 = j1->joint;
    def.joint2 = j2->joint;
    def.ratio = ratio;
    return create(w, def, kJointGear);
}

CPhysicsJoint* find_physics_joint(int32_t id) {
    auto it = registry().find(id);
    return it != registry().end() ? it->second.get() : nullptr;
}

// The record leaves the registry before the library joint goes, so the id can no longer be found
// while the joint is being destroyed. The local pointer keeps the record alive until then, since
// its world and joint are still needed.
bool joint_registry_delete(int32_t id) {
    auto it = registry().find(id);
    if (it == registry().end()) return false;
    std::unique_ptr<CPhysicsJoint> record = std::move(it->second);
    registry().erase(it);
    record->world->library().DestroyJoint(record->joint);
    return true;
}

CPhysicsJoint* joint_registry_find_by_joint(const b2Joint* joint) {
    if (joint == nullptr) return nullptr;
    // The library offers the user data only through a mutable joint.
    CPhysicsJoint* record = find_physics_joint(int32_t(const_cast<b2Joint*>(joint)->GetUserData().pointer));
    // Comparing the joints makes sure that the id stored in the user data really leads back to
    // this joint, and not to a record that holds another one.
    return record != nullptr && record->joint == joint ? record : nullptr;
}

// Drops only the record, for a joint that the library destroys itself, as it does with the joints
// of a destroyed body. The joint must still be readable at this point, because its user data gives
// the id.
void joint_registry_forget(const b2Joint* joint) {
    if (const CPhysicsJoint* record = joint_registry_find_by_joint(joint)) registry().erase(record->id);
}

// Must run while the world still exists, as each joint is destroyed through its library. Joints of
// other worlds keep their records and ids.
void joint_registry_delete_world(CPhysicsWorld* world) {
    for (auto it = registry().begin(); it != registry().end();) {
        if (it->second->world != world) {
            ++it;
            continue;
        }
        world->library().DestroyJoint(it->second->joint);
        // Erasing gives the next position; stepping the old iterator would use a removed entry.
        it = registry().erase(it);
    }
}

// Both bodies are woken so that a resting pair reacts to the motor. Kinds without a motor are
// ignored, and their bodies are not woken.
void physics_joint_enable_motor_direct(CPhysicsJoint* j, bool enable) {
    b2Joint* joint = j->joint;
    switch (j->kind) {
        case kJointRevolute:
            joint->GetBodyA()->SetAwake(true), joint->GetBodyB()->SetAwake(true);
            static_cast<b2RevoluteJoint*>(joint)->EnableMotor(enable);
            break;
        case kJointPrismatic:
            joint->GetBodyA()->SetAwake(true), joint->GetBodyB()->SetAwake(true);
            static_cast<b2PrismaticJoint*>(joint)->EnableMotor(enable);
            break;
        case kJointWheel:
            joint->GetBodyA()->SetAwake(true), joint->GetBodyB()->SetAwake(true);
            static_cast<b2WheelJoint*>(joint)->EnableMotor(enable);
            break;
        default:
            break;
    }
}

// Reads one property chosen by number. Positions, lengths and translations are divided by the
// world's scale to give room units; forces, torques and speeds come as the library has them. A
// field that does not apply to the joint's kind gives 0, which looks the same as a real 0.
float physics_joint_get_value_direct(const CPhysicsJoint* j, int32_t field) {
    const b2Joint* joint = j->joint;
    // The kind decides which class the joint is; each cast is made only for its own kind.
    const float s = j->world->scale;
    const float inv_dt = 1.0f / float(j->world->update_speed);
    const auto revolute = [joint] { return static_cast<const b2RevoluteJoint*>(joint); };
    const auto prismatic = [joint] { return static_cast<const b2PrismaticJoint*>(joint); };
    const auto wheel = [joint] { return static_cast<const b2WheelJoint*>(joint); };
    const auto distance = [joint] { return static_cast<const b2DistanceJoint*>(joint); };
    const auto pulley = [joint] { return static_cast<const b2PulleyJoint*>(joint); };
    const auto friction = [joint] { return static_cast<const b2FrictionJoint*>(joint); };
    const PhysicsJointKind k = j->kind;
    switch (field) {
        case 0:
            return joint->GetAnchorA().x / s;
        case 1:
            return joint->GetAnchorA().y / s;
        case 2:
            return joint->GetAnchorB().x / s;
        case 3:
            return joint->GetAnchorB().y / s;
        case 4:
            return joint->GetReactionForce(inv_dt).x;
        case 5:
            return joint->GetReactionForce(inv_dt).y;
        case 6:
            return joint->GetReactionTorque(inv_dt);
        case 7:
            if (k == kJointRevolute) return revolute()->GetMotorSpeed();
            if (k == kJointPrismatic) return prismatic()->GetMotorSpeed();
            if (k == kJointWheel) return wheel()->GetMotorSpeed();
            return 0;
        case 8:
            // Both angles come back in radians, while the limits in fields 19 and 20 are turned
            // into degrees.
            if (k == kJointRevolute) return revolute()->GetJointAngle();
            if (k == kJointWeld) return static_cast<const b2WeldJoint*>(joint)->GetReferenceAngle();
            return 0;
        case 9:
            if (k == kJointRevolute) return revolute()->GetMotorTorque(inv_dt);
            if (k == kJointWheel) return wheel()->GetMotorTorque(inv_dt);
            return 0;
        case 10:
            if (k == kJointRevolute) return revolute()->GetMaxMotorTorque();
            if (k == kJointWheel) return wheel()->GetMaxMotorTorque();
            return 0;
        case 11:
            if (k == kJointPrismatic) return prismatic()->GetJointTranslation() / s;
            if (k == kJointWheel) return wheel()->GetJointTranslation() / s;
            return 0;
        case 12:
            if (k == kJointPrismatic) return prismatic()->GetJointSpeed();
            if (k == kJointWheel) return wheel()->GetJointLinearSpeed();
            return 0;
        case 13:
            return k == kJointPrismatic ? prismatic()->GetMotorForce(inv_dt) : 0;
        case 14:
            return k == kJointPrismatic ? prismatic()->GetMaxMotorForce() : 0;
        case 15:
            // The distance joint gives its rest length, not the present distance between the
            // anchors: 5 metres at a world scale of 0.1 reads as 50.
            if (k == kJointDistance) return distance()->GetLength() / s;
            if (k == kJointPulley) return pulley()->GetLengthA() / s;
            return 0;
        case 16:
            return k == kJointPulley ? pulley()->GetLengthB() / s : 0;
        case 17:
            // Taken from the record, because the library joint knows only the derived stiffness
            // and damping.
            return k == kJointDistance || k == kJointWheel || k == kJointWeld ? j->damping_ratio : 0;
        case 18:
            return k == kJointDistance || k == kJointWheel || k == kJointWeld ? j->frequency : 0;
        case 19:
            // A limit of about 1.571 radians reads as 90.
            return k == kJointRevolute ? revolute()->GetLowerLimit() * 180.0f / kPhysicsJointPi : 0;
        case 20:
            return k == kJointRevolute ? revolute()->GetUpperLimit() * 180.0f / kPhysicsJointPi : 0;
        case 21:
            return k == kJointRevolute && revolute()->IsLimitEnabled() ? 1 : 0;
        case 22:
            // The cast holds because a rope is a library distance joint with its own kind.
            return k == kJointRope ? distance()->GetMaxLength() / s : 0;
        case 23:
            return k == kJointFriction ? friction()->GetMaxTorque() : 0;
        case 24:
            return k == kJointFriction ? friction()->GetMaxForce() : 0;
        default:
            return 0;
    }
}

// Changes one property, using the same numbers as physics_joint_get_value_direct. Only some fields
// can be written; other numbers, and fields that do not fit the joint's kind, are ignored without
// a report.
void physics_joint_set_value_direct(CPhysicsJoint* j, int32_t field, float value) {
    b2Joint* joint = j->joint;
    const auto revolute = [joint] { return static_cast<b2RevoluteJoint*>(joint); };
    const auto distance = [joint] { return static_cast<b2DistanceJoint*>(joint); };
    const PhysicsJointKind k = j->kind;
    switch (field) {
        case 7:
            // Leaves before the bodies are woken, so a kind without a motor is not disturbed.
            if (k != kJointRevolute && k != kJointPrismatic && k != kJointWheel) return;
            joint->GetBodyA()->SetAwake(true);
            joint->GetBodyB()->SetAwake(true);
            if (k == kJointRevolute) revolute()->SetMotorSpeed(value);
            if (k == kJointPrismatic) static_cast<b2PrismaticJoint*>(joint)->SetMotorSpeed(value);
            if (k == kJointWheel) static_cast<b2WheelJoint*>(joint)->SetMotorSpeed(value);
            return;
        case 10:
            if (k == kJointRevolute) revolute()->SetMaxMotorTorque(value);
            if (k == kJointWheel) static_cast<b2WheelJoint*>(joint)->SetMaxMotorTorque(value);
            return;
        case 14:
            if (k == kJointPrismatic) static_cast<b2PrismaticJoint*>(joint)->SetMaxMotorForce(value);
            return;
        case 15:
            if (k != kJointDistance) return;
            distance()->SetLength(value);
            // A new rest length alone would not move a rod, which is held by its minimum and
            // maximum, so both are set again here.
            apply_distance_spring(j);
            return;
        case 17:
        case 18:
            if (k != kJointDistance && k != kJointWheel && k != kJointWeld) return;
            (field == 17 ? j->damping_ratio : j->frequency) = value;
            // The record has the new number by now, and the spring is rebuilt from it together
            // with the one that did not change. A frequency of 0 turns a distance joint back into
            // a rod.
            apply_spring(j);
            return;
        case 19:
        case 20: {
            if (k != kJointRevolute) return;
            // The library sets both limits together, so the one not being changed is read back,
            // already in radians. With limits of 0 and 90 degrees, a lower limit of 120 crosses
            // the upper one and is ignored; to reach 120 to 180 the upper limit must be set first.
            const float lower = field == 19 ? value * kPhysicsJointPi / 180.0f : revolute()->GetLowerLimit();
            const float upper = field == 20 ? value * kPhysicsJointPi / 180.0f : revolute()->GetUpperLimit();
            // The library stops the process on crossed limits.
            if (lower <= upper) revolute()->SetLimits(lower, upper);
            return;
        }
        case 21:
            // Turns the number into a flag, matching the 1 or 0 that reading this field gives.
            if (k == kJointRevolute) revolute()->EnableLimit(value > 0.5f);
            return;
        case 22:
            if (k == kJointRope) distance()->SetMaxLength(value);
            return;
        case 23:
            // The library stops the process on a negative maximum.
            if (k == kJointFriction && value >= 0) static_cast<b2FrictionJoint*>(joint)->SetMaxTorque(value);
            return;
        case 24:
            if (k == kJointFriction && value >= 0) static_cast<b2FrictionJoint*>(joint)->SetMaxForce(value);
            return;
        default:
            return;
    }
}
