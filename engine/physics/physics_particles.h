#pragma once
// The liquid particles of a physics world, kept beside the library's bodies: single particles and
// groups made by filling a shape, the group slots the scripts name, the pending group definition
// and shape, and the step run after each of the world's sub-steps (gravity, pressure and damping
// between neighbours and against fixtures, the behaviours of the particle and group flags, links
// between neighbours, fixtures kept out by ray casts and a push-out at the particle radius). Units
// are metres; the built-ins convert.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class IBuffer;

// Particle flag bits.
enum ParticleFlag : uint32_t {
    kParticleZombie = 1u << 1,   // removed at the next step
    kParticleWall = 1u << 2,     // never moves
    kParticleSpring = 1u << 3,   // linked to its group's neighbours by springs
    kParticleElastic = 1u << 4,  // its group's triangles keep their shape
    kParticleViscous = 1u << 5,
    kParticlePowder = 1u << 6,
    kParticleTensile = 1u << 7,              // drawn to its neighbours
    kParticleColourMixing = 1u << 8,         // trades colour with mixing neighbours
    kParticleDestructionListener = 1u << 9,  // the destruction listener hears it go
    kParticleBarrier = 1u << 10,             // its links with other barrier particles let no particle through
    kParticleStaticPressure = 1u << 11,      // pressure passed on through its neighbours, so it hardly packs
    kParticleReactive = 1u << 12,            // links with the particles it touches at the next step, once
    kParticleRepulsive = 1u << 13,           // pushes hard on particles of other groups and single ones
    kParticleFixtureContactListener = 1u << 14,   // the contact listener hears its fixture contacts
    kParticleParticleContactListener = 1u << 15,  // ... and its contacts with other particles
    kParticleFixtureContactFilter = 1u << 16,     // the contact filter decides its fixture contacts
    kParticleParticleContactFilter = 1u << 17,    // ... and its contacts with other particles
};

// Group flag bits.
enum ParticleGroupFlag : uint32_t {
    kGroupSolid = 1u << 0,             // other groups' particles are kept out
    kGroupRigid = 1u << 1,             // moves as one rigid body
    kGroupCanBeEmpty = 1u << 2,        // kept, and its slot with it, when its last particle goes
    kGroupWillBeDestroyed = 1u << 3,   // dissolved at the next step: its particles stay, ungrouped
    kGroupNeedsUpdateDepth = 1u << 4,  // cleared at the next step
};

struct ParticleColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A script colour 0xBBGGRR and an alpha whose byte is alpha x 255 truncated to its low 8 bits.
ParticleColour particle_colour(int32_t colour, float alpha);

struct ParticleGroup {
    uint32_t flags = 0, group_flags = 0;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 linear_velocity{0, 0};
    float angular_velocity = 0;
    ParticleColour colour;
    float strength = 1;
    int32_t category = 0;
    int32_t slot = -1;  // -1: no longer named by the scripts
    int32_t first = 0, count = 0;
};

struct PhysicsParticle {
    uint32_t flags = 0;
    b2Vec2 position{0, 0}, velocity{0, 0};
    ParticleColour colour;
    int32_t category = 0;
    ParticleGroup* group = nullptr;
    // The spring, elastic and barrier flags its links were made for; one it gains links it anew.
    uint32_t linked_flags = 0;
};

// An empty group goes unless it may be empty and a slot still names it.
inline bool particle_group_goes(const ParticleGroup& g) {
    return g.count == 0 && (g.slot < 0 || (g.group_flags & kGroupCanBeEmpty) == 0);
}

// Statistics of a group's particles.
struct ParticleGroupStats {
    float mass = 0, inertia = 0, angular_velocity = 0;
    b2Vec2 centre{0, 0}, linear_velocity{0, 0};
};

class PhysicsParticleSystem;

// A particle within a diameter of a fixture.
struct ParticleBodyContact {
    int32_t index;
    b2Fixture* fixture;
    b2Vec2 normal;  // out of the fixture
    float weight;   // 1 on the outline, 0 a diameter away
};

// Two particles within a diameter of each other.
struct ParticleContact {
    int32_t a, b;
    b2Vec2 normal;  // from a to b
    float weight;   // 1 on one point, 0 a diameter apart
};

// The particle side of the world's contact listener, contact filter and destruction listener. The
// system asks them only about particles whose flags say so; the defaults hear nothing and let
// everything collide. While the system steps they may mark particles for removal, but not make,
// join or reorder particles, nor destroy bodies or fixtures.
class ParticleContactListener {
public:
    virtual ~ParticleContactListener() = default;
    // A flagged particle came within a diameter of a fixture, or left it.
    virtual void begin_contact(PhysicsParticleSystem&, const ParticleBodyContact&) {}
    virtual void end_contact(b2Fixture*, PhysicsParticleSystem&, int32_t) {}
    // Two particles, either flagged, came within a diameter of each other, or parted.
    virtual void begin_contact(PhysicsParticleSystem&, const ParticleContact&) {}
    virtual void end_contact(PhysicsParticleSystem&, int32_t, int32_t) {}
};

class ParticleContactFilter {
public:
    virtual ~ParticleContactFilter() = default;
    // False keeps the fixture and the particle from touching.
    virtual bool should_collide(b2Fixture*, PhysicsParticleSystem&, int32_t) { return true; }
    // False keeps the two particles from touching.
    virtual bool should_collide(PhysicsParticleSystem&, int32_t, int32_t) { return true; }
};

class ParticleDestructionListener {
public:
    virtual ~ParticleDestructionListener() = default;
    // A group is about to go; no slot names it any more.
    virtual void say_goodbye(ParticleGroup&) {}
    // A flagged particle is about to be removed; its index is still the one it had.
    virtual void say_goodbye(PhysicsParticleSystem&, int32_t) {}
};

class PhysicsParticleSystem {
public:
    explicit PhysicsParticleSystem(b2World* world);
    ~PhysicsParticleSystem();
    PhysicsParticleSystem(const PhysicsParticleSystem&) = delete;
    PhysicsParticleSystem& operator=(const PhysicsParticleSystem&) = delete;

    int32_t count() const { return int32_t(particles_.size()); }
    const PhysicsParticle* particle(int32_t index) const {
        return index >= 0 && index < count() ? &particles_[size_t(index)] : nullptr;
    }

    // The new particle's index, or -1 when the maximum count is reached or the system is stepping.
    int32_t create_particle(const PhysicsParticle& p);
    // Marks the particle; the next step removes it.
    void destroy_particle(int32_t index);
    // Marks every particle inside the shape; the number marked.
    int32_t destroy_in_shape(const b2Shape& shape, const b2Transform& transform);
    void set_flags(int32_t index, uint32_t flags);
    // Category 0: every particle.
    void set_category_flags(int32_t category, uint32_t flags);

    // Settings.
    int32_t max_count = 0;  // 0: no limit
    float density = 1, damping = 1, gravity_scale = 1;
    float radius() const { return radius_; }
    void set_radius(float radius) { radius_ = radius; }
    void set_max_count(int32_t n) { max_count = n < 0 ? 0 : n; }

    // The pending group definition and shape.
    ParticleGroup pending;
    void shape_circle(float radius);
    void shape_box(float half_width, float half_height);
    void shape_polygon();
    // Appended to a pending polygon of fewer than 8 points; ignored otherwise.
    void add_point(float x, float y);
    // Makes a group from the pending definition and shape; its slot, or -1 while stepping.
    int32_t group_end();

    // Group slots. A slot that names no group gives null.
    ParticleGroup* group(int32_t slot) const {
        return slot >= 0 && slot < int32_t(slots_.size()) ? slots_[size_t(slot)] : nullptr;
    }
    int32_t slot_count() const { return int32_t(slots_.size()); }
    // B's particles join A and B's slot is emptied (not while stepping).
    void join_groups(int32_t a, int32_t b);
    // Marks the group's particles and empties its slot.
    void delete_group(int32_t slot);
    ParticleGroupStats group_stats(const ParticleGroup& g) const;

    // Writes the selected fields of particles first .. end - 1 (flags 1, position 2, velocity 4,
    // colour 8, category 16) in pixels, then puts the buffer's position back.
    void write_data(IBuffer* buffer, uint32_t fields, int32_t first, int32_t end, float scale) const;

    // One step of dt seconds under the world's gravity.
    void step(float dt);

    // The mass of one particle: its density over a fill grid cell.
    float particle_mass() const;

    // The world's listeners and filter (null: none); the system does not own them.
    void set_contact_listener(ParticleContactListener* l) { contact_listener_ = l; }
    void set_contact_filter(ParticleContactFilter* f) { contact_filter_ = f; }
    void set_destruction_listener(ParticleDestructionListener* l) { destruction_listener_ = l; }
    // A fixture about to be destroyed leaves the remembered contacts without an end call.
    void forget_fixture(const b2Fixture* fixture);

private:
    // Grid spacing of the particles a shape is filled with, in particle diameters.
    static constexpr float kStride = 0.75f;

    void remove_zombies();
    // Groups flagged to be destroyed leave their particles ungrouped and their slots empty.
    void dissolve_groups();
    // Particle links and heard contacts after particles moved: remap_[old index] is the new one, or
    // -1 when gone.
    void remap_links();
    // Links each particle that gained a link flag with its same-group neighbours, and each reactive
    // particle with every neighbour, then clears the reactive flags.
    void link_new();
    // Springs and triangles not made yet among the particles within the link reach: each side
    // permitted(a, b), and fresh(a, b) for a spring or for some side of a triangle.
    template <class Permitted, class Fresh>
    void make_links(Permitted permitted, Fresh fresh);
    void refresh_groups();
    ParticleGroup* create_group(const b2Shape* shape);
    int32_t alloc_slot();
    void find_contacts();
    // Whether the filter lets the particle and the fixture touch.
    bool collides(b2Fixture* fixture, int32_t index);
    // Begin and end calls for the flagged contacts of this step against those of the last.
    void report_contacts();
    // Particles within a diameter of a fixture: they crowd as neighbours do, and their pressure
    // pushes them off it and pushes a dynamic body away.
    void find_body_contacts();
    void solve_body_pressure(float dt);
    void solve_pairs(float dt);
    void solve_links(float dt);
    void solve_barrier(float dt);
    // Static pressure of each particle, in the units of the crowding pressure.
    void solve_static_pressure();
    void solve_rigid(float dt);
    // Crowded past the largest weight at this step's contacts.
    bool saturated(int32_t index) const;
    // Saturated particles are kept half a diameter from their neighbours and from static outlines by
    // a displacement of this step only, and stop approaching them; deep piles rest on this.
    void solve_separation(float dt);
    void collide_and_move(float dt);
    // Calls visit(fixture, distance, normal) for every fixture child whose outline lies nearer than
    // reach to particle index's point (distance negative inside it; normal pointing out).
    template <class Visit>
    void for_each_outline_within(int32_t index, b2Vec2 point, float reach, Visit visit);

    struct Contact {
        int32_t a, b;
        float weight;
        b2Vec2 normal;  // from a to b
    };
    struct Proxy {
        uint64_t key;
        int32_t index;
    };
    // A spring between two particles and its rest length.
    struct Spring {
        int32_t a, b;
        float rest, strength;
    };
    // A triangle of particles and its rest shape about its centre.
    struct Triad {
        int32_t a, b, c;
        b2Vec2 pa, pb, pc;
        float strength;
    };
    // A rigid group's particle near a fixture: separation beyond the particle radius.
    struct RigidContact {
        int32_t index;
        b2Fixture* fixture;
        b2Vec2 normal, point;
        float separation, normal_impulse, tangent_impulse;
    };
    struct BodyContact {
        int32_t index;
        b2Fixture* fixture;
        b2Vec2 normal, point;  // out of the fixture, and the nearest point of its outline
        float weight;
    };
    class FixtureQuery;

    b2World* world_;
    ParticleContactListener* contact_listener_ = nullptr;
    ParticleContactFilter* contact_filter_ = nullptr;
    ParticleDestructionListener* destruction_listener_ = nullptr;
    // Set while the system steps: nothing may be made, joined or reordered then.
    bool stepping_ = false;
    float radius_ = 1;
    std::vector<PhysicsParticle> particles_;
    std::vector<std::unique_ptr<ParticleGroup>> groups_;
    std::vector<ParticleGroup*> slots_;
    enum class ShapeKind { none, circle, box, polygon } shape_kind_ = ShapeKind::none;
    b2CircleShape circle_;
    b2PolygonShape box_;
    std::vector<b2Vec2> points_;
    // Scratch kept between steps.
    std::vector<Proxy> proxies_;
    std::vector<Contact> contacts_;
    std::vector<float> weights_, static_pressure_, accumulation_;
    // Each particle's crowding (the sum of its contacts' weights) before the pressure takes it.
    std::vector<float> crowding_;
    std::vector<PhysicsParticle> reorder_;
    std::vector<int32_t> remap_;
    std::vector<b2Vec2> normals_;
    std::vector<b2Vec2> separation_;  // displacement of the step, metres
    std::vector<RigidContact> rigid_contacts_;
    std::vector<BodyContact> body_contacts_;
    // The flagged contacts the listener has heard begin, sorted: particle pairs by pair key, and
    // particle and fixture; this step's beside them.
    std::vector<uint64_t> heard_pairs_, pairs_now_;
    std::vector<std::pair<int32_t, b2Fixture*>> heard_touches_, touches_now_;
    // Rigid groups' flagged particles within a diameter of a fixture, this step.
    std::vector<ParticleBodyContact> rigid_touches_;
    std::vector<Spring> springs_;
    std::vector<Triad> triads_;
    std::unique_ptr<FixtureQuery> query_;
};
