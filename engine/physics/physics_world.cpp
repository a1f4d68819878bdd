/*
 * Runs a Box2D world together with its particles and ties its bodies to game instances. Binding a
 * fixture record gives an instance a CPhysicsObject and a body; update then moves path followers,
 * steps the library, copies body poses back to the instances and runs collision events. Contacts
 * heard during a step wait in contacts_ until the world is unlocked, when events may create or
 * destroy bodies. Object collision pairs become category and mask bits, which the contact filter
 * reads from the fixtures. Bodies live in scaled units and instances in room units.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/frame_timer.h"
#include "engine/base/hot_counters.h"
#include "engine/base/profile_marker.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/data/game_header.h"
#include "engine/event/collision_pair.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/physics/physics_debug_draw.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_instance.h"
#include "engine/physics/physics_joint.h"
#include "engine/physics/physics_particles.h"

namespace {

constexpr float kPhysicsWorldPi = 3.1415927f;

// A fixture's 32-bit category and mask bits ride in its user data.
uintptr_t pack_filter(uint32_t category, uint32_t mask) {
    // Category goes in the high half and mask in the low half, so uintptr_t must be 64 bits wide:
    // category 4 with mask 3 packs to 0x0000000400000003.
    return (uintptr_t(category) << 32) | uintptr_t(mask);
}
uint32_t filter_category(b2Fixture* f) {
    return uint32_t(f->GetUserData().pointer >> 32);
}
uint32_t filter_mask(b2Fixture* f) {
    return uint32_t(f->GetUserData().pointer & 0xFFFFFFFFu);
}

void wake(b2Body* body) {
    body->SetAwake(true);
}

// The partners of an object in the collision pair list (-1 skipped), counted from both sides.
template <typename Visit>
size_t for_each_partner(int32_t object_index, Visit visit) {
    // Both tests run for each pair, so an object paired with itself is visited and counted twice.
    // category_owner compares these counts, so they must be made the same way for child and
    // parent.
    size_t count = 0;
    for (const CollisionPair& pair : collision_pairs()) {
        if (pair.a == object_index && pair.b != -1) {
            visit(pair.b);
            ++count;
        }
        if (pair.b == object_index && pair.a != -1) {
            visit(pair.a);
            ++count;
        }
    }
    return count;
}

}  // namespace

// ---- library callbacks

// Particle contacts are not heard.
class CPhysicsWorld::ContactListener : public b2ContactListener, public ParticleContactListener {
public:
    explicit ContactListener(CPhysicsWorld* world) : world_(world) {}
    void BeginContact(b2Contact* contact) override {
        // The library does not solve sensor contacts and so sends no PostSolve for them; they are
        // caught here, once, when the touch begins. Solid pairs come through PostSolve instead,
        // again in each sub-step that solves them.
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
            world_->add_contact(contact);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { world_->add_contact(contact); }

private:
    CPhysicsWorld* world_;
};

// The library's default rule over 32-bit categories and masks; particles collide with everything.
class CPhysicsWorld::ContactFilter : public b2ContactFilter, public ParticleContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int16 group_a = a->GetFilterData().groupIndex, group_b = b->GetFilterData().groupIndex;
        // A shared non-zero group decides before any bits are read: two fixtures in group 2
        // collide, two in group -2 do not. Different groups, or group 0, fall through to the
        // masks, where each side must accept the other.
        if (group_a == group_b && group_a != 0) return group_a > 0;
        return (filter_mask(a) & filter_category(b)) != 0 && (filter_mask(b) & filter_category(a)) != 0;
    }
};

// Joints and fixtures that the library destroys with a body leave the registry, the contact stack
// and the particles' contacts, so nothing names them afterwards. Particles and particle groups go
// unheard: a group's slot is emptied by the particles themselves.
class CPhysicsWorld::DestructionListener : public b2DestructionListener, public ParticleDestructionListener {
public:
    explicit DestructionListener(CPhysicsWorld* world) : world_(world) {}
    // The library says goodbye to joints and fixtures that go down with their body, not to those
    // destroyed by a direct call, which is why remove_fixture calls forget_fixture itself.
    void SayGoodbye(b2Joint* joint) override { joint_registry_forget(joint); }
    void SayGoodbye(b2Fixture* fixture) override { world_->forget_fixture(fixture); }

private:
    CPhysicsWorld* world_;
};

class CPhysicsWorld::DebugRenderer : public PhysicsDebugRenderer {
public:
    using PhysicsDebugRenderer::PhysicsDebugRenderer;
};

// ---- life

CPhysicsWorld::CPhysicsWorld(float scale_, int32_t update_speed_, b2Vec2 gravity)
    : update_speed(update_speed_), scale(scale_), world_(std::make_unique<b2World>(gravity)) {
    init_callbacks();
}

// Takes over the settings and gravity only. The new world starts with no bodies, joints or
// contacts and with cleared categories.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& other)
    : update_speed(other.update_speed),
      iterations(other.iterations),
      scale(other.scale),
      world_(std::make_unique<b2World>(other.world_->GetGravity())) {
    init_callbacks();
}

// Shared by both constructors and needs world_ to exist already. The library keeps bare pointers
// to the listener, filter and renderer, so these must stay alive for as long as the world can call
// them.
void CPhysicsWorld::init_callbacks() {
    physics_instance_install_hooks();
    contacts_.resize(10);
    contact_count_ = 0;
    current_entry_ = nullptr;
    paused = false;
    listener_ = std::make_unique<ContactListener>(this);
    filter_ = std::make_unique<ContactFilter>();
    destruction_ = std::make_unique<DestructionListener>(this);
    renderer_ = std::make_unique<DebugRenderer>(this);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetDestructionListener(destruction_.get());
    world_->SetDebugDraw(renderer_.get());
    renderer_->SetFlags(0);
    particles_ = std::make_unique<PhysicsParticleSystem>(world_.get());
    particles_->set_contact_listener(listener_.get());
    particles_->set_contact_filter(filter_.get());
    particles_->set_destruction_listener(destruction_.get());
    // Forces stay for every sub-step of a frame; the update clears them after the last.
    world_->SetAutoClearForces(false);
    for (CollisionCategory& c : categories) c = CollisionCategory{};
}

// The order matters. Particles go while the world they were made on still exists, and
// forget_fixture then skips them. The destruction listener stays set while the objects are
// destroyed, so their joints and fixtures are still forgotten; it is cleared just before the world
// itself goes. The loop ends because destroy_object takes each object out of objects_.
CPhysicsWorld::~CPhysicsWorld() {
    particles_.reset();
    world_->SetContactListener(nullptr);
    while (!objects_.empty()) destroy_object(objects_.back());
    joint_registry_delete_world(this);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

void CPhysicsWorld::set_gravity(float x, float y) {
    world_->SetGravity(b2Vec2(x, y));
    // Sleeping bodies are skipped by the solver and would not feel a new pull until something
    // touched them, so dynamic ones are woken. With zero gravity there is nothing new to feel and
    // they may sleep on.
    if (x == 0 && y == 0) return;
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) wake(b);
}

// Takes radians: (1, 0) turned by half pi becomes (0, 1). A zero vector returns early and saves
// the trigonometry.
b2Vec2 physics_rotate_vector(float angle, b2Vec2 v) {
    if (v.x == 0 && v.y == 0) return v;
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Gives 0 when no room is in play outside layer mode; update returns at once for such a rate.
int32_t physics_frame_rate() {
    if (GameHeader().layer_mode) return int32_t(Timer_GetFps());
    return room_in_play() != nullptr ? room_in_play()->speed : 0;
}

CPhysicsWorld* current_physics_world() {
    return room_in_play() != nullptr ? room_in_play()->physics_world.get() : nullptr;
}

// ---- the frame

void CPhysicsWorld::update(int32_t frame_rate, bool run_paths) {
    ProfileScope profile(kProfileGroupSection, kProfilePhysicsWorldUpdate);
    if (frame_rate <= 0) return;
    if (run_paths && room_in_play() != nullptr) {
        // The pass number marks the start of this walk, so instances created later can be told
        // apart below.
        const uint64_t pass = object_begin_pass();
        for (CInstance* i : room_in_play()->active.taking_next()) {
            if (i->path_index() >= 0) {
                CPhysicsObject* p = i->physics_object();
                const bool ended = i->path_step();
                // An instance created after the pass began still moves along its path, but its
                // end-of-path event is not performed here.
                if (ended && i->creation_pass() <= pass)
                    perform_event_on_instance(i, i, EV_OTHER, EV_END_OF_PATH);
                // Bodies that are not dynamic follow the path; dynamic ones keep their own way.
                p = i->physics_object();
                // The object was fetched again after the event, which may have removed or replaced
                // it; a pointer read before the event could dangle.
                if (p != nullptr && p->body->GetType() != b2_dynamicBody)
                    p->set_position(i->x() * scale, i->y() * scale);
            }
        }
    }
    // Pausing stops stepping, the copying of poses and collision events, but the path movement
    // above has already run.
    if (paused) return;
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        CInstance* i = body_instance(b);
        if (i == nullptr || i->physics_object() == nullptr) continue;
        // Kept in the body's scaled units and taken once before all sub-steps, so it holds the
        // position at the start of the frame's simulation.
        i->physics_object()->previous_x = b->GetPosition().x;
        i->physics_object()->previous_y = b->GetPosition().y;
    }
    const float t = 1.0f / float(update_speed);
    // Covers one frame in steps no longer than 1/update_speed. With update_speed 60 and frame_rate
    // 40, r starts at 1.5: one step of 1/60, then one of 0.5/60, together 1/40 of a second. At
    // frame_rate 30 it makes two full steps.
    for (float r = float(update_speed) / float(frame_rate); r > 0; r -= 1.0f) {
        // The same iteration count serves velocity and position solving. Particles step by the
        // same length right after the bodies, so both stay at the same moment.
        world_->Step(r > 1 ? t : r * t, iterations, iterations);
        particles_->step(r > 1 ? t : r * t);
    }
    // Automatic clearing is off, so a force applied before the update acts through all sub-steps
    // and ends here.
    world_->ClearForces();
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        CInstance* i = body_instance(b);
        if (i == nullptr || i->physics_object() == nullptr) continue;
        const float a = b->GetAngle();
        const b2Vec2 offset =
            physics_rotate_vector(a, b2Vec2(i->physics_object()->offset_x, i->physics_object()->offset_y));
        // Undoes the placement in bind_fixture. The offset is in room units and is added after the
        // division: with scale 0.1, body x 5, offset (8, 0) and angle 0, the instance lands at x 5
        // / 0.1 + 8 = 58.
        i->x() = b->GetPosition().x / scale + offset.x;
        i->y() = b->GetPosition().y / scale + offset.y;
        // Body angles are radians and run opposite to image angles in degrees: a body at half pi
        // shows as -90.
        i->set_image_angle(-a * 180.0f / kPhysicsWorldPi);
        i->mark_bbox_dirty();
    }
    // Runs last, so collision events see the instances at their new positions, and outside Step,
    // so they may change the world.
    dispatch_collisions();
}

// ---- bodies

int32_t CPhysicsWorld::bind_fixture(CPhysicsFixture* record, CInstance* instance, float offset_x,
                                    float offset_y) {
    // Bodies and fixtures cannot be created while the world is stepping. This and the shape check
    // come before any change, so a return of -1 leaves the world as it was.
    if (world_->IsLocked()) return -1;
    FixtureShapeBuilder builder;
    const b2Shape* shape = builder.build(*record, Object_GetName(instance->object_index));
    if (shape == nullptr) return -1;
    const int32_t slot = category_for_object(instance->object_index);
    b2FixtureDef def;
    def.shape = shape;
    def.friction = record->friction;
    def.restitution = record->restitution;
    def.density = record->density;
    def.isSensor = record->sensor;
    def.filter.groupIndex = record->group;
    // Without a slot both halves are 0 and the filter finds no matching bits, so the fixture
    // collides with other fixtures only through a shared positive group.
    def.userData.pointer =
        slot >= 0 ? pack_filter(categories[size_t(slot)].category_bits, categories[size_t(slot)].mask_bits)
                  : 0;
    // An instance that already has a body gains one more fixture on it. The offsets and the
    // record's damping, awake and kinematic settings are not used then; they count just for the
    // first fixture.
    if (CPhysicsObject* object = instance->physics_object(); object != nullptr) {
        b2Fixture* fixture = object->body->CreateFixture(&def);
        // Ids come from a counter that goes up with each binding, so removing a fixture does not
        // free its id for another one.
        const int32_t id = object->next_binding++;
        object->bindings.emplace_back(id, fixture);
        return id;
    }
    b2BodyDef body_def;
    // Density wins over the kinematic flag: a record with density 0.5 is dynamic even when marked
    // kinematic. Without density the flag chooses between kinematic and static.
    body_def.type = record->density > 0 ? b2_dynamicBody
                    : record->kinematic ? b2_kinematicBody
                                        : b2_staticBody;
    body_def.linearDamping = record->linear_damping;
    body_def.angularDamping = record->angular_damping;
    body_def.awake = record->awake;
    body_def.allowSleep = true;
    body_def.enabled = true;
    // This pointer is the link from a body back to its instance, which update, refresh_filters and
    // the contact code follow through body_instance.
    body_def.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    const float angle = -instance->image_angle() * kPhysicsWorldPi / 180.0f;
    const b2Vec2 r = physics_rotate_vector(angle, b2Vec2(offset_x, offset_y));
    body_def.angle = angle;
    // The offset is turned with the body, taken off in room units, and the result is scaled. An
    // instance at (58, 30) with offset (8, 0), angle 0 and scale 0.1 puts its body at (5, 3).
    body_def.position.Set((instance->x() - r.x) * scale, (instance->y() - r.y) * scale);
    b2Body* body = world_->CreateBody(&body_def);
    b2Fixture* fixture = body->CreateFixture(&def);
    // Held by bare pointer in objects_ and by the instance; destroy_object is where it is deleted.
    auto* object = new CPhysicsObject;
    object->world = this;
    object->instance = instance;
    object->body = body;
    object->offset_x = offset_x;
    object->offset_y = offset_y;
    object->previous_x = body->GetPosition().x;
    object->previous_y = body->GetPosition().y;
    object->category_slot = slot;
    instance->set_physics_object(object);
    objects_.push_back(object);
    const int32_t id = object->next_binding++;
    object->bindings.emplace_back(id, fixture);
    // Getting a slot may have added bits to the masks of partners already in the world, so their
    // fixtures need the new values. It must follow set_physics_object and the slot assignment,
    // because bodies lacking either are skipped.
    refresh_filters();
    return id;
}

// Must run outside a step, since the library does not destroy bodies while locked. Destroying the
// body also destroys its fixtures and joints, and the destruction listener clears what still names
// them. The instance is unlinked only if it still points at this object, so a replacement
// survives.
void CPhysicsWorld::destroy_object(CPhysicsObject* object) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), object), objects_.end());
    if (object->body != nullptr) world_->DestroyBody(object->body);
    if (object->instance != nullptr && object->instance->physics_object() == object)
        object->instance->set_physics_object(nullptr);
    delete object;
}

// Asks whether a would touch b if a's body stood at the given position, in scaled units, and angle
// in radians. Neither body is moved: a's shapes use the trial transform and b's their current one.
// Categories, groups and sensor flags play no part.
bool CPhysicsWorld::test_overlap(CInstance* a, CInstance* b, float x, float y, float angle) const {
    b2Transform transform;
    transform.p.Set(x, y);
    transform.q.s = std::sin(angle);
    transform.q.c = std::cos(angle);
    if (a->physics_object() == nullptr || b->physics_object() == nullptr) return false;
    const b2Body* body_b = b->physics_object()->body;
    for (const b2Fixture* fa = a->physics_object()->body->GetFixtureList(); fa != nullptr; fa = fa->GetNext())
        for (const b2Fixture* fb = body_b->GetFixtureList(); fb != nullptr; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, transform, body_b->GetTransform()))
                return true;
    return false;
}

// ---- collision categories

int32_t CPhysicsWorld::category_for_object(int32_t k) {
    // An object with no collision pairs takes no slot, which keeps the limited supply of bits for
    // those that need one.
    const size_t partners = for_each_partner(k, [](int32_t) {});
    if (partners == 0) return -1;
    const int32_t slot = assign_category(category_owner(k, partners));
    if (slot < 0) return -1;
    CollisionCategory& own = categories[size_t(slot)];
    // Links both ways, because the filter wants each mask to accept the other category. A partner
    // that owns no slot yet is passed over; when it is bound later, its own walk over the pairs
    // can make the link from that side.
    for_each_partner(k, [&](int32_t partner) {
        for (CollisionCategory& s : categories) {
            if (s.object != partner) continue;
            own.mask_bits |= s.category_bits;
            s.mask_bits |= own.category_bits;
        }
    });
    return slot;
}

// Climbs to the highest ancestor with the same partner count at each step, so a family can share
// one slot. If a child and its parent have 2 partners and the grandparent has 3, the parent is the
// owner.
int32_t CPhysicsWorld::category_owner(int32_t k, size_t partner_count) const {
    int32_t current = k;
    for (;;) {
        const CObject* object = Object_Get(current);
        if (object == nullptr || object->parent_index < 0 || !Object_IsValid(object->parent_index)) break;
        if (for_each_partner(object->parent_index, [](int32_t) {}) != partner_count) break;
        current = object->parent_index;
    }
    return current;
}

// Looks for the object's existing slot before taking a free one, so repeated calls give the same
// slot and bit. An object value of -1 marks a free slot. When none is left an error is shown and
// -1 returned, and the fixture is then made without category bits.
int32_t CPhysicsWorld::assign_category(int32_t k) {
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].object == k) return int32_t(i);
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].object != -1) continue;
        // The bit follows from the index: slot 3 gets category 8. The mask starts empty and is
        // filled by category_for_object.
        categories[i] = {k, uint32_t(1) << i, 0};
        return int32_t(i);
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                  "collision overheads where possible.",
                  Object_GetName(k));
    ShowRuntimeError(text, false);
    return -1;
}

void CPhysicsWorld::refresh_filters() {
    for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) {
        const CInstance* i = body_instance(b);
        if (i == nullptr || i->physics_object() == nullptr || i->physics_object()->category_slot < 0)
            continue;
        const CollisionCategory& c = categories[size_t(i->physics_object()->category_slot)];
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            f->GetUserData().pointer = pack_filter(c.category_bits, c.mask_bits);
            // The library does not notice changed user data by itself; Refilter makes it ask
            // ShouldCollide again for the fixture's existing contacts.
            f->Refilter();
        }
    }
}

// ---- contacts

void CPhysicsWorld::add_contact(b2Contact* contact) {
    b2WorldManifold world_manifold;
    // Worked out now, from the body poses of this sub-step; by the time events run the bodies may
    // have moved on.
    contact->GetWorldManifold(&world_manifold);
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    for (int32_t n = 0; n < contact_count_; ++n) {
        PhysicsContactEntry& e = contacts_[size_t(n)];
        // The library may report the pair in either order. The entry keeps the order it was first
        // stored in.
        if (!((e.fixture_a == a && e.fixture_b == b) || (e.fixture_a == b && e.fixture_b == a))) continue;
        // A full entry keeps its earlier manifolds and drops this one with a console warning; the
        // pair's events still run.
        if (e.manifold_count >= kContactManifolds) {
            DebugConsole.Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        // Copied by value, because the contact belongs to the library and can change or vanish
        // before dispatch.
        e.manifolds[size_t(e.manifold_count)] = *contact->GetManifold();
        e.world_manifolds[size_t(e.manifold_count)] = world_manifold;
        ++e.manifold_count;
        return;
    }
    // Growing can move the array, so this must not happen while current_entry_ points into it.
    // Entries are reused from frame to frame; resetting the manifold count makes old contents
    // unreachable.
    if (contact_count_ == int32_t(contacts_.size())) contacts_.resize(contacts_.size() + 10);
    PhysicsContactEntry& e = contacts_[size_t(contact_count_++)];
    e.manifold_count = 1;
    e.fixture_a = a;
    e.fixture_b = b;
    e.manifolds[0] = *contact->GetManifold();
    e.world_manifolds[0] = world_manifold;
}

void CPhysicsWorld::forget_fixture(const b2Fixture* fixture) {
    if (particles_ != nullptr) particles_->forget_fixture(fixture);
    // The whole array: the entry whose events are running has already left the count.
    for (PhysicsContactEntry& e : contacts_) {
        // A null fixture marks the entry as dead without moving others: dispatch_collisions skips
        // it, and entry_for ignores that side if its events are already running.
        if (e.fixture_a == fixture) e.fixture_a = nullptr;
        if (e.fixture_b == fixture) e.fixture_b = nullptr;
    }
}

void CPhysicsWorld::dispatch_collisions() {
    // Takes entries from the end, so the pair recorded last is handled first. The count drops
    // before the events run, and an entry whose fixture was forgotten by an earlier event is
    // skipped.
    while (contact_count_ > 0) {
        const PhysicsContactEntry& e = contacts_[size_t(--contact_count_)];
        if (e.fixture_a == nullptr || e.fixture_b == nullptr) continue;
        CInstance* a = body_instance(e.fixture_a->GetBody());
        CInstance* b = body_instance(e.fixture_b->GetBody());
        current_entry_ = &e;
        if (a != nullptr && b != nullptr) {
            // Both indexes are read before the first event, so a change made there does not alter
            // which collision event the second instance gets.
            const int32_t object_a = a->object_index, object_b = b->object_index;
            perform_event_on_instance(a, b, EV_COLLISION, object_b);
            perform_event_on_instance(b, a, EV_COLLISION, object_a);
        }
        // Outside collision events the contact queries must find no entry and report nothing.
        current_entry_ = nullptr;
    }
}

// Gives the entry whose events are running, and only to an instance that takes part in it.
// Fixtures are checked for null again because the first of the two events may have destroyed one.
const PhysicsContactEntry* CPhysicsWorld::entry_for(const CInstance* instance) const {
    const PhysicsContactEntry* e = current_entry_;
    if (e == nullptr || instance == nullptr) return nullptr;
    const bool in_a = e->fixture_a != nullptr && body_instance(e->fixture_a->GetBody()) == instance;
    const bool in_b = e->fixture_b != nullptr && body_instance(e->fixture_b->GetBody()) == instance;
    return in_a || in_b ? e : nullptr;
}

int32_t CPhysicsWorld::contact_point_count(const CInstance* instance) const {
    const PhysicsContactEntry* e = entry_for(instance);
    if (e == nullptr) return 0;
    int32_t count = 0;
    // Sensor contacts carry manifolds without points, so a pair with a sensor counts 0 even though
    // its events run.
    for (int32_t m = 0; m < e->manifold_count; ++m) count += e->manifolds[size_t(m)].pointCount;
    return count;
}

const b2WorldManifold* CPhysicsWorld::manifold_for_point(const CInstance* instance, int32_t index,
                                                         int32_t* within) const {
    const PhysicsContactEntry* e = entry_for(instance);
    if (e == nullptr || index < 0) return nullptr;
    int32_t before = 0;
    // Treats the points of all manifolds as one list. With manifolds of 2 and 1 points, index 2
    // passes the first (2 is not above 2) and lands in the second, as point 2 - 2 = 0. An index
    // past the end falls out of the loop and gives null.
    for (int32_t m = 0; m < e->manifold_count; ++m) {
        const int32_t through = before + e->manifolds[size_t(m)].pointCount;
        if (through > index) {
            *within = index - before;
            return &e->world_manifolds[size_t(m)];
        }
        before = through;
    }
    return nullptr;
}

// Converts the point back to room units. On false the outputs are left untouched, so callers must
// check the result.
bool CPhysicsWorld::contact_point(const CInstance* instance, int32_t index, float* x, float* y) const {
    int32_t within = 0;
    const b2WorldManifold* m = manifold_for_point(instance, index, &within);
    if (m == nullptr) return false;
    *x = m->points[within].x / scale;
    *y = m->points[within].y / scale;
    return true;
}

// The normal is a direction and is not scaled. It points from the entry's first fixture to its
// second, whichever instance asks.
bool CPhysicsWorld::contact_normal(const CInstance* instance, int32_t index, float* x, float* y) const {
    int32_t within = 0;
    const b2WorldManifold* m = manifold_for_point(instance, index, &within);
    if (m == nullptr) return false;
    *x = m->normal.x;
    *y = m->normal.y;
    return true;
}

void CPhysicsWorld::draw_debug(uint32_t flags) {
    // Flags are raised for this one call and put back to 0, the state init_callbacks sets.
    renderer_->SetFlags(physics_debug_library_flags(flags));
    world_->DebugDraw();
    renderer_->SetFlags(0);
}

// ---- physics objects

b2Fixture* CPhysicsObject::binding(int32_t id) const {
    for (const auto& [key, fixture] : bindings)
        if (key == id) return fixture;
    return nullptr;
}

// Takes scaled units, not room units; update multiplies by scale before calling. The angle is
// kept.
void CPhysicsObject::set_position(float x, float y) {
    body->SetTransform(b2Vec2(x, y), body->GetAngle());
    wake(body);
}

void CPhysicsObject::set_rotation(float degrees) {
    body->SetTransform(body->GetPosition(), degrees * kPhysicsWorldPi / 180.0f);
    wake(body);
}

void CPhysicsObject::set_linear_velocity(float vx, float vy) {
    const bool moving = vx * vx + vy * vy > 0;
    // Static bodies cannot hold a velocity, so a non-zero one first turns the body kinematic. It
    // stays kinematic afterwards, even when the velocity is set back to zero.
    if (moving && body->GetType() == b2_staticBody) body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody) {
        if (moving) wake(body);
        body->SetLinearVelocity(b2Vec2(vx, vy));
    }
    wake(body);
}

void CPhysicsObject::set_angular_velocity(float degrees_per_second) {
    const float w = degrees_per_second * kPhysicsWorldPi / 180.0f;
    // Unlike the linear case, a static body is left static here and the angular velocity is
    // dropped.
    if (body->GetType() != b2_staticBody) {
        if (w * w > 0) wake(body);
        body->SetAngularVelocity(w);
    }
    wake(body);
}

void CPhysicsObject::apply_force(float px, float py, float fx, float fy) {
    // The point and force are in world coordinates; a point away from the centre of mass also adds
    // torque. Static and kinematic bodies ignore forces.
    if (body->GetType() == b2_dynamicBody) body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::apply_impulse(float px, float py, float ix, float iy) {
    if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::apply_local_force(float px, float py, float fx, float fy) {
    apply_force(body->GetWorldPoint(b2Vec2(px, py)).x, body->GetWorldPoint(b2Vec2(px, py)).y,
                body->GetWorldVector(b2Vec2(fx, fy)).x, body->GetWorldVector(b2Vec2(fx, fy)).y);
}

void CPhysicsObject::apply_local_impulse(float px, float py, float ix, float iy) {
    // GetWorldPoint applies the body's position and rotation, GetWorldVector just the rotation,
    // since an impulse has a direction but no place.
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(px, py)), impulse = body->GetWorldVector(b2Vec2(ix, iy));
    apply_impulse(point.x, point.y, impulse.x, impulse.y);
}

void CPhysicsObject::apply_torque(float torque) {
    if (body->GetType() == b2_dynamicBody) body->ApplyTorque(torque, true);
}

void CPhysicsObject::apply_angular_impulse(float impulse) {
    if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(impulse, true);
}

void CPhysicsObject::set_mass_data(float mass, float cx, float cy, float inertia) {
    if (body->GetWorld()->IsLocked()) return;
    // The library stops the process when the inertia about the centre of mass is not positive.
    const float mass_used = mass > 0 ? mass : 1;
    // Inertia is given about the body origin, and the library takes off mass times the squared
    // distance to the centre. With mass 2 and centre (3, 0), that is 18, so an inertia of 18 or
    // less is refused here. A mass of zero or below counts as 1, as in the library.
    if (inertia > 0 && inertia - mass_used * (cx * cx + cy * cy) <= 0) return;
    b2MassData data;
    data.mass = mass;
    data.center.Set(cx, cy);
    data.I = inertia;
    body->SetMassData(&data);
}

float CPhysicsObject::get_friction(int32_t id) const {
    const b2Fixture* f = binding(id);
    // An unknown id gives 0, which cannot be told from a real friction of 0.
    return f != nullptr ? f->GetFriction() : 0;
}
float CPhysicsObject::get_density(int32_t id) const {
    const b2Fixture* f = binding(id);
    return f != nullptr ? f->GetDensity() : 0;
}
float CPhysicsObject::get_restitution(int32_t id) const {
    const b2Fixture* f = binding(id);
    return f != nullptr ? f->GetRestitution() : 0;
}
void CPhysicsObject::set_friction(int32_t id, float value) {
    // Contacts that already exist keep the friction they were made with; new ones use this value.
    if (b2Fixture* f = binding(id)) f->SetFriction(value);
}
void CPhysicsObject::set_density(int32_t id, float value) {
    if (b2Fixture* f = binding(id)) {
        f->SetDensity(value);
        // A new density has no effect on the body until its mass is worked out again. That uses
        // all its fixtures and replaces values given through set_mass_data.
        body->ResetMassData();
    }
}
void CPhysicsObject::set_restitution(int32_t id, float value) {
    if (b2Fixture* f = binding(id)) f->SetRestitution(value);
}

bool CPhysicsObject::remove_fixture(int32_t id) {
    auto it = std::find_if(bindings.begin(), bindings.end(), [id](const auto& b) { return b.first == id; });
    if (it == bindings.end() || it->second == nullptr) return false;
    // Must come before DestroyFixture, which sends no goodbye and leaves the pointer invalid. The
    // body and its CPhysicsObject stay, even when this was the last fixture.
    world->forget_fixture(it->second);
    body->DestroyFixture(it->second);
    bindings.erase(it);
    return true;
}
