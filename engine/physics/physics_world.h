#pragma once
// A room's physics world over the physics library: unit conversion (pixels x scale = metres),
// stepping from the frame's motion pass with sub-steps, instances following their bodies, the
// contact stack that becomes collision events after the steps, and the 32 collision categories
// that decide from the objects' collision events which fixtures collide. Also the instances'
// physics objects (one body each with its fixture bindings).

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CInstance;
class CPhysicsWorld;
class PhysicsParticleSystem;
struct CPhysicsFixture;

// An instance's body and the fixtures bound to it. Owned by the instance; made, tracked and
// destroyed by the world that holds the body.
struct CPhysicsObject {
    CPhysicsWorld* world = nullptr;
    CInstance* instance = nullptr;
    b2Body* body = nullptr;
    float offset_x = 0, offset_y = 0;      // pixels, in the body's frame
    float previous_x = 0, previous_y = 0;  // metres, before the last update's steps
    int32_t category_slot = -1;
    int32_t next_binding = 0;
    std::vector<std::pair<int32_t, b2Fixture*>> bindings;

    b2Fixture* binding(int32_t id) const;
    void set_position(float x, float y);
    void set_rotation(float degrees);
    void set_linear_velocity(float vx, float vy);
    void set_angular_velocity(float degrees_per_second);
    void apply_force(float px, float py, float fx, float fy);
    void apply_impulse(float px, float py, float ix, float iy);
    void apply_local_force(float px, float py, float fx, float fy);
    void apply_local_impulse(float px, float py, float ix, float iy);
    void apply_torque(float torque);
    void apply_angular_impulse(float impulse);
    void set_mass_data(float mass, float cx, float cy, float inertia);
    // By binding id; 0 (getters) or nothing (setters) for an id without a fixture.
    float get_friction(int32_t id) const;
    float get_density(int32_t id) const;
    float get_restitution(int32_t id) const;
    void set_friction(int32_t id, float value);
    void set_density(int32_t id, float value);
    void set_restitution(int32_t id, float value);
    bool remove_fixture(int32_t id);
};

constexpr int32_t kContactManifolds = 8;

// The contacts of one fixture pair during one update: one manifold per step in which it touched.
struct PhysicsContactEntry {
    int32_t manifold_count = 0;
    b2Fixture* fixture_a = nullptr;
    b2Fixture* fixture_b = nullptr;
    std::array<b2Manifold, kContactManifolds> manifolds;
    std::array<b2WorldManifold, kContactManifolds> world_manifolds;
};

struct CollisionCategory {
    int32_t object = -1;  // -1: free
    uint32_t category_bits = 0, mask_bits = 0;
};

class CPhysicsWorld {
public:
    CPhysicsWorld(float scale, int32_t update_speed, b2Vec2 gravity = b2Vec2(0, 10));
    // A world with the other's update speed, iterations, scale and gravity (nothing else).
    explicit CPhysicsWorld(const CPhysicsWorld& other);
    // Destroys the particles, the instances' physics objects (their pointers cleared), the joints
    // and the world.
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    b2World& library() { return *world_; }
    const b2World& library() const { return *world_; }
    // The world's liquid particles, stepped after each of its sub-steps.
    PhysicsParticleSystem& particles() { return *particles_; }

    // Stores the gravity; a non-zero one wakes every sleeping dynamic body.
    void set_gravity(float x, float y);
    // One frame: path instances, previous positions, the sub-steps, forces cleared, instances put
    // on their bodies, then the collision events.
    void update(int32_t frame_rate, bool run_paths);

    // Binds the record to the instance with the offset (pixels); the binding id, or -1.
    int32_t bind_fixture(CPhysicsFixture* record, CInstance* instance, float offset_x, float offset_y);
    // Destroys the object's body (its joints and fixtures with it) and forgets the object; the
    // instance's pointer is cleared and the object freed.
    void destroy_object(CPhysicsObject* object);
    // Whether A's fixtures, with A's body at (x, y) metres turned by angle radians, overlap B's.
    bool test_overlap(CInstance* a, CInstance* b, float x, float y, float angle) const;

    // Collision categories.
    int32_t category_for_object(int32_t object_index);
    int32_t category_owner(int32_t object_index, size_t partner_count) const;
    int32_t assign_category(int32_t object_index);
    void refresh_filters();

    // The contact stack.
    void add_contact(b2Contact* contact);
    void forget_fixture(const b2Fixture* fixture);
    void dispatch_collisions();
    int32_t contact_point_count(const CInstance* instance) const;
    bool contact_point(const CInstance* instance, int32_t index, float* x, float* y) const;
    bool contact_normal(const CInstance* instance, int32_t index, float* x, float* y) const;
    int32_t contact_capacity() const { return int32_t(contacts_.size()); }
    int32_t contact_count() const { return contact_count_; }

    // Draws the world with the script's debug flags (shapes 1, joints 2, centres of mass 4,
    // boxes 8, pairs 64).
    void draw_debug(uint32_t flags);

    int32_t update_speed;
    int32_t iterations = 10;
    float scale;
    bool paused = false;
    std::array<CollisionCategory, 32> categories;

private:
    class ContactListener;
    class ContactFilter;
    class DestructionListener;
    class DebugRenderer;
    void init_callbacks();
    const PhysicsContactEntry* entry_for(const CInstance* instance) const;
    const b2WorldManifold* manifold_for_point(const CInstance* instance, int32_t index,
                                              int32_t* within) const;

    std::vector<PhysicsContactEntry> contacts_;
    int32_t contact_count_ = 0;
    const PhysicsContactEntry* current_entry_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    std::unique_ptr<ContactFilter> filter_;
    std::unique_ptr<DestructionListener> destruction_;
    std::unique_ptr<DebugRenderer> renderer_;
    std::vector<CPhysicsObject*> objects_;
    std::unique_ptr<PhysicsParticleSystem> particles_;
};

// The instance that owns a body (its user data), or null.
inline CInstance* body_instance(const b2Body* body) {
    // The library offers the user data only through a mutable body.
    return body != nullptr ? reinterpret_cast<CInstance*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                           : nullptr;
}

// The current room's world, or null.
CPhysicsWorld* current_physics_world();
// (x cos a - y sin a, x sin a + y cos a); a zero vector unchanged.
b2Vec2 physics_rotate_vector(float angle, b2Vec2 v);
// The frames per second the world is stepped at: the room's speed, or in the layer room model
// the game speed.
int32_t physics_frame_rate();
