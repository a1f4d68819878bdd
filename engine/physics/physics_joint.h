#pragma once
// Joints between the bodies of two instances, kept by id in one registry shared by every world of
// the run (ids from 1, never reused). Positions are pixels here; the world's scale converts them.
// The rope is a distance joint with only a maximum length; springs take a frequency and a damping
// ratio, turned into the library's stiffness and damping.

#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;
struct CPhysicsObject;

// The engine's joint kinds, numbered as the library's types; the rope keeps its own number.
enum PhysicsJointKind : int32_t {
    kJointRevolute = 1,
    kJointPrismatic = 2,
    kJointDistance = 3,
    kJointPulley = 4,
    kJointGear = 6,
    kJointWheel = 7,
    kJointWeld = 8,
    kJointFriction = 9,
    kJointRope = 10,
};

struct CPhysicsJoint {
    CPhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    int32_t id = 0;
    PhysicsJointKind kind = kJointDistance;
    // Springs (distance, wheel, weld): what the script gave.
    float frequency = 0, damping_ratio = 0;
};

int32_t physics_create_distance_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float ax,
                                      float ay, float bx, float by, bool collide);
int32_t physics_create_rope_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float ax, float ay,
                                  float bx, float by, float max_length, bool collide);
// Angles in radians.
int32_t physics_create_revolute_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                      float y, float lower, float upper, bool limit, float max_torque,
                                      float speed, bool motor, bool collide);
// -1 for crossed limits.
int32_t physics_create_prismatic_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                       float y, float axis_x, float axis_y, float lower, float upper,
                                       bool limit, float max_force, float speed, bool motor, bool collide);
// Local anchors are metres in each body's frame. -1 for a ratio the library cannot take.
int32_t physics_create_pulley_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float gax,
                                    float gay, float gbx, float gby, float lax, float lay, float lbx,
                                    float lby, float ratio, bool collide);
int32_t physics_create_wheel_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                   float axis_x, float axis_y, bool motor, float max_torque, float speed,
                                   float frequency, float damping_ratio, bool collide);
// Reference angle in degrees.
int32_t physics_create_weld_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                  float reference_angle, float frequency, float damping_ratio, bool collide);
int32_t physics_create_friction_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, float x,
                                      float y, float max_force, float max_torque, bool collide);
// -1 unless both joints are revolute or prismatic.
int32_t physics_create_gear_joint(CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1,
                                  CPhysicsJoint* j2, float ratio);

CPhysicsJoint* find_physics_joint(int32_t id);
// False when no joint has the id; otherwise the library joint is destroyed and the record dropped.
bool joint_registry_delete(int32_t id);
CPhysicsJoint* joint_registry_find_by_joint(const b2Joint* joint);
// The library destroyed the joint itself (with one of its bodies): the record goes.
void joint_registry_forget(const b2Joint* joint);
// Every joint still made in the world: destroyed and dropped.
void joint_registry_delete_world(CPhysicsWorld* world);

void physics_joint_enable_motor_direct(CPhysicsJoint* j, bool enable);
float physics_joint_get_value_direct(const CPhysicsJoint* j, int32_t field);
void physics_joint_set_value_direct(CPhysicsJoint* j, int32_t field, float value);
