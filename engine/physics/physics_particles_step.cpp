#include "engine/physics/physics_particles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/physics/physics_particle_grid.h"

namespace {

// Pair strengths: pressure and powder push in critical velocities (a diameter per step).
constexpr float kPressureStrength = 0.05f;
constexpr float kViscousStrength = 0.25f;
constexpr float kPowderStrength = 0.5f;
constexpr float kSolidStrength = 0.5f;
constexpr float kTensileStrength = 0.2f;
constexpr float kRepulsiveStrength = 1.0f;
constexpr float kMinWeight = 1.0f, kMaxWeight = 5.0f;
// Static pressure, in the units of the crowding pressure: what each weight beyond the resting one
// adds, its cap, the relaxation of the passes and their number.
constexpr float kStaticPerWeight = 4.0f, kMaxStaticPressure = 2.0f, kStaticRelaxation = 0.2f;
constexpr int32_t kStaticIterations = 8;
// Link strengths: the share of a spring's or triangle's error closed in one step.
constexpr float kSpringStrength = 0.25f;
constexpr float kElasticStrength = 0.25f;
// Colour mixing: the share (of 256) of the difference each particle takes at one contact.
constexpr int32_t kColourMixing = 128;
// Rigid groups: impulse passes over their contacts with fixtures, and the share of a push into a
// fixture's radius corrected in one step.
constexpr int32_t kRigidIterations = 8;
// Particles crowded past the largest weight feel no more pressure: between two of them the motion
// along their contact is stopped, and any pair with one of them is kept apart to a share of a
// diameter (closing this share of the gap per pass) by passes over their displacements in the step.
constexpr float kMinSeparation = 0.5f, kSeparationRelaxation = 0.5f;
constexpr int32_t kSeparationIterations = 4;
constexpr float kRigidCorrection = 0.2f;

}  // namespace

// The fixtures near a particle that it may touch, gathered by the world's tree.
class PhysicsParticleSystem::FixtureQuery : public b2QueryCallback {
public:
    explicit FixtureQuery(PhysicsParticleSystem* system) : system_(system) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->IsSensor() && system_->collides(fixture, index)) found.push_back(fixture);
        return true;
    }
    int32_t index = 0;  // the particle
    std::vector<b2Fixture*> found;

private:
    PhysicsParticleSystem* system_;
};

PhysicsParticleSystem::PhysicsParticleSystem(b2World* world)
    : world_(world), query_(std::make_unique<FixtureQuery>(this)) {}

PhysicsParticleSystem::~PhysicsParticleSystem() = default;

void PhysicsParticleSystem::step(float dt) {
    stepping_ = true;
    struct Done {
        bool& stepping;
        ~Done() { stepping = false; }
    } done{stepping_};
    remove_zombies();
    dissolve_groups();
    // Groups made empty (no shape, or a shape too small to hold a particle) go now.
    if (std::any_of(groups_.begin(), groups_.end(), [](const auto& g) { return particle_group_goes(*g); }))
        refresh_groups();
    if (!(dt > 0) || particles_.empty()) return;
    link_new();
    const b2Vec2 gravity = dt * gravity_scale * world_->GetGravity();
    for (PhysicsParticle& p : particles_) {
        if ((p.flags & kParticleWall) != 0)
            p.velocity.SetZero();
        else
            p.velocity += gravity;
    }
    find_contacts();
    find_body_contacts();
    solve_pairs(dt);
    solve_links(dt);
    if (std::any_of(particles_.begin(), particles_.end(),
                    [](const PhysicsParticle& p) { return (p.flags & kParticleBarrier) != 0; }))
        solve_barrier(dt);
    solve_separation(dt);
    solve_rigid(dt);
    collide_and_move(dt);
    report_contacts();
}

bool PhysicsParticleSystem::collides(b2Fixture* fixture, int32_t index) {
    return contact_filter_ == nullptr ||
           (particles_[size_t(index)].flags & kParticleFixtureContactFilter) == 0 ||
           contact_filter_->should_collide(fixture, *this, index);
}

void PhysicsParticleSystem::report_contacts() {
    if (contact_listener_ == nullptr) {
        heard_pairs_.clear();
        heard_touches_.clear();
        return;
    }
    ParticleContactListener& listener = *contact_listener_;
    auto flags = [this](int32_t i) { return particles_[size_t(i)].flags; };
    pairs_now_.clear();
    for (const Contact& c : contacts_) {
        if (((flags(c.a) | flags(c.b)) & kParticleParticleContactListener) == 0) continue;
        const uint64_t key = particle_pair_key(c.a, c.b);
        pairs_now_.push_back(key);
        // Told lower index first, as the end is.
        if (!std::binary_search(heard_pairs_.begin(), heard_pairs_.end(), key))
            listener.begin_contact(*this, c.a < c.b ? ParticleContact{c.a, c.b, c.normal, c.weight}
                                                    : ParticleContact{c.b, c.a, -c.normal, c.weight});
    }
    std::sort(pairs_now_.begin(), pairs_now_.end());
    for (const uint64_t key : heard_pairs_)
        if (!std::binary_search(pairs_now_.begin(), pairs_now_.end(), key))
            listener.end_contact(*this, int32_t(key >> 32), int32_t(key & 0xFFFFFFFFu));
    heard_pairs_.swap(pairs_now_);
    // A particle near several children of one fixture touches it once. Each list holds a
    // particle's contacts together.
    touches_now_.clear();
    auto touch = [&](const ParticleBodyContact& c) {
        if ((flags(c.index) & kParticleFixtureContactListener) == 0) return;
        const std::pair<int32_t, b2Fixture*> key(c.index, c.fixture);
        for (size_t k = touches_now_.size(); k-- > 0 && touches_now_[k].first == c.index;)
            if (touches_now_[k] == key) return;
        touches_now_.push_back(key);
        if (!std::binary_search(heard_touches_.begin(), heard_touches_.end(), key))
            listener.begin_contact(*this, c);
    };
    for (const BodyContact& c : body_contacts_) touch({c.index, c.fixture, c.normal, c.weight});
    for (const ParticleBodyContact& c : rigid_touches_) touch(c);
    std::sort(touches_now_.begin(), touches_now_.end());
    for (const auto& [index, fixture] : heard_touches_)
        if (!std::binary_search(touches_now_.begin(), touches_now_.end(), std::make_pair(index, fixture)))
            listener.end_contact(fixture, *this, index);
    heard_touches_.swap(touches_now_);
}

void PhysicsParticleSystem::find_contacts() {
    contacts_.clear();
    const float diameter = 2 * radius_;
    if (!(diameter > 0)) return;
    const float inverse = 1.0f / diameter;
    proxies_.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i)
        proxies_[i] = {particle_grid_key(particle_grid_cell(particles_[i].position.x, inverse),
                                         particle_grid_cell(particles_[i].position.y, inverse)),
                       int32_t(i)};
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) {
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    });
    const float d2 = diameter * diameter;
    auto pair = [&](int32_t a, int32_t b) {
        const b2Vec2 d = particles_[size_t(b)].position - particles_[size_t(a)].position;
        const float l2 = b2Dot(d, d);
        if (!(l2 < d2)) return;
        if (contact_filter_ != nullptr &&
            ((particles_[size_t(a)].flags | particles_[size_t(b)].flags) & kParticleParticleContactFilter) !=
                0 &&
            !contact_filter_->should_collide(*this, a, b))
            return;
        const float l = std::sqrt(l2);
        const b2Vec2 n = l > b2_epsilon ? (1.0f / l) * d : b2Vec2(0, 0);
        contacts_.push_back({a, b, 1 - l * inverse, n});
    };
    for (size_t k = 0; k < proxies_.size(); ++k) {
        const uint64_t key = proxies_[k].key;
        const int32_t a = proxies_[k].index;
        for (size_t j = k + 1; j < proxies_.size() && proxies_[j].key == key; ++j) pair(a, proxies_[j].index);
        const int32_t cx = int32_t(particle_grid_biased(uint32_t(key & 0xFFFFFFFFu)));
        const int32_t cy = int32_t(particle_grid_biased(uint32_t(key >> 32)));
        const int32_t neighbours[4][2] = {{cx + 1, cy}, {cx - 1, cy + 1}, {cx, cy + 1}, {cx + 1, cy + 1}};
        for (const auto& c : neighbours) {
            const uint64_t other = particle_grid_key(c[0], c[1]);
            auto it = std::lower_bound(proxies_.begin(), proxies_.end(), other,
                                       [](const Proxy& p, uint64_t v) { return p.key < v; });
            for (; it != proxies_.end() && it->key == other; ++it) pair(a, it->index);
        }
    }
}

namespace {

bool is_wall(const PhysicsParticle& p) {
    return (p.flags & kParticleWall) != 0;
}

bool in_group_with(const PhysicsParticle& p, uint32_t group_flag) {
    return p.group != nullptr && (p.group->group_flags & group_flag) != 0;
}

// Each channel moves toward the other particle's by the mixing share.
void mix_colours(ParticleColour& a, ParticleColour& b) {
    auto mix = [](uint8_t& x, uint8_t& y) {
        const int32_t d = (int32_t(y) - int32_t(x)) * kColourMixing / 256;
        x = uint8_t(int32_t(x) + d);
        y = uint8_t(int32_t(y) - d);
    };
    mix(a.r, b.r);
    mix(a.g, b.g);
    mix(a.b, b.b);
    mix(a.a, b.a);
}

}  // namespace

void PhysicsParticleSystem::solve_pairs(float dt) {
    const float diameter = 2 * radius_;
    const float critical_velocity = diameter / dt;
    weights_.assign(particles_.size(), 0.0f);
    for (const Contact& c : contacts_) {
        weights_[size_t(c.a)] += c.weight;
        weights_[size_t(c.b)] += c.weight;
    }
    for (const BodyContact& c : body_contacts_) weights_[size_t(c.index)] += c.weight;
    crowding_.assign(weights_.begin(), weights_.end());
    uint32_t all_flags = 0;
    for (const PhysicsParticle& p : particles_) all_flags |= p.flags;
    if ((all_flags & kParticleStaticPressure) != 0) solve_static_pressure();
    // Pressure: how crowded each particle is beyond its resting neighbourhood, with its static
    // pressure. Powder feels none.
    for (size_t i = 0; i < particles_.size(); ++i) {
        const uint32_t flags = particles_[i].flags;
        weights_[i] = (flags & kParticlePowder) != 0
                          ? 0.0f
                          : std::max(0.0f, std::min(weights_[i], kMaxWeight) - kMinWeight);
        if ((flags & kParticleStaticPressure) != 0) weights_[i] += static_pressure_[i];
    }
    solve_body_pressure(dt);
    const float damping_factor = std::max(damping, 0.0f);
    for (const Contact& c : contacts_) {
        PhysicsParticle& a = particles_[size_t(c.a)];
        PhysicsParticle& b = particles_[size_t(c.b)];
        const uint32_t both = a.flags & b.flags;
        if ((both & kParticleColourMixing) != 0) mix_colours(a.colour, b.colour);
        const bool wall_a = is_wall(a), wall_b = is_wall(b);
        if (wall_a && wall_b) continue;
        // dv goes to b and -dv to a; a wall leaves it all to the other.
        auto apply = [&](b2Vec2 dv) {
            if (wall_a) {
                b.velocity += 2.0f * dv;
            } else if (wall_b) {
                a.velocity -= 2.0f * dv;
            } else {
                a.velocity -= dv;
                b.velocity += dv;
            }
        };
        const float w = c.weight;
        const float pressure = weights_[size_t(c.a)] + weights_[size_t(c.b)];
        if (pressure > 0) apply((kPressureStrength * critical_velocity * w * pressure) * c.normal);
        const uint32_t either = a.flags | b.flags;
        if ((either & kParticlePowder) != 0 && w > 1 - kStride)
            apply((kPowderStrength * critical_velocity * (w - (1 - kStride))) * c.normal);
        if ((either & kParticleTensile) != 0)
            apply((-kTensileStrength * critical_velocity * w * (1 - w)) * c.normal);
        if ((either & kParticleRepulsive) != 0 && (a.group != b.group || a.group == nullptr))
            apply((kRepulsiveStrength * critical_velocity * w) * c.normal);
        const float vn = b2Dot(b.velocity - a.velocity, c.normal);
        // A solid group keeps other groups' particles out: their approach stops and they are pushed
        // apart.
        if (a.group != b.group && (in_group_with(a, kGroupSolid) || in_group_with(b, kGroupSolid))) {
            if (vn < 0) apply((-0.5f * vn) * c.normal);
            apply((kSolidStrength * critical_velocity * w) * c.normal);
            continue;
        }
        if (saturated(c.a) && saturated(c.b))
            apply((-0.5f * vn) * c.normal);
        else if (vn < 0)
            apply((-std::min(damping_factor * w, 0.5f) * vn) * c.normal);
        if ((either & kParticleViscous) != 0)
            apply((-0.5f * kViscousStrength * w) * (b.velocity - a.velocity));
    }
}

// Static pressure spreads through the neighbours over a few passes, each particle taking their
// weighted pressure and its own crowding, so a deep column holds up what lies on it.
void PhysicsParticleSystem::solve_static_pressure() {
    const size_t n = particles_.size();
    static_pressure_.assign(n, 0.0f);
    accumulation_.resize(n);
    for (int32_t pass = 0; pass < kStaticIterations; ++pass) {
        std::fill(accumulation_.begin(), accumulation_.end(), 0.0f);
        for (const Contact& c : contacts_) {
            if (((particles_[size_t(c.a)].flags | particles_[size_t(c.b)].flags) & kParticleStaticPressure) ==
                0)
                continue;
            accumulation_[size_t(c.a)] += c.weight * static_pressure_[size_t(c.b)];
            accumulation_[size_t(c.b)] += c.weight * static_pressure_[size_t(c.a)];
        }
        for (size_t i = 0; i < n; ++i) {
            if ((particles_[i].flags & kParticleStaticPressure) == 0) continue;
            const float w = weights_[i];
            const float h =
                (accumulation_[i] + kStaticPerWeight * (w - kMinWeight)) / (w + kStaticRelaxation);
            static_pressure_[i] = b2Clamp(h, 0.0f, kMaxStaticPressure);
        }
    }
}

bool PhysicsParticleSystem::saturated(int32_t index) const {
    return crowding_[size_t(index)] >= kMaxWeight;
}

void PhysicsParticleSystem::solve_separation(float dt) {
    separation_.assign(particles_.size(), b2Vec2(0, 0));
    if (std::none_of(crowding_.begin(), crowding_.end(), [](float w) { return w >= kMaxWeight; })) return;
    const float closest = kMinSeparation * 2 * radius_;
    // Walls and rigid groups' particles are not moved here: the other side takes all.
    auto fixed = [](const PhysicsParticle& p) { return is_wall(p) || in_group_with(p, kGroupRigid); };
    auto ahead = [&](int32_t i) {
        const PhysicsParticle& p = particles_[size_t(i)];
        return p.position + dt * p.velocity + separation_[size_t(i)];
    };
    for (int32_t pass = 0; pass < kSeparationIterations; ++pass) {
        for (const Contact& c : contacts_) {
            PhysicsParticle& a = particles_[size_t(c.a)];
            PhysicsParticle& b = particles_[size_t(c.b)];
            const bool fixed_a = fixed(a), fixed_b = fixed(b);
            if (fixed_a && fixed_b) continue;
            if (!saturated(c.a) && !saturated(c.b)) continue;
            const b2Vec2 d = ahead(c.b) - ahead(c.a);
            const float l = d.Length();
            if (!(l < closest)) continue;
            // Particles on one point part along the contact's normal, or sideways when it has none.
            b2Vec2 n = l > b2_epsilon ? (1.0f / l) * d : c.normal;
            if (n.LengthSquared() == 0) n.Set(1, 0);
            const b2Vec2 gap = (kSeparationRelaxation * (closest - l)) * n;
            const float vn = b2Dot(b.velocity - a.velocity, n);
            const b2Vec2 stop = vn < 0 ? vn * n : b2Vec2(0, 0);
            if (fixed_a) {
                separation_[size_t(c.b)] += gap;
                b.velocity -= stop;
            } else if (fixed_b) {
                separation_[size_t(c.a)] -= gap;
                a.velocity += stop;
            } else {
                separation_[size_t(c.a)] -= 0.5f * gap;
                separation_[size_t(c.b)] += 0.5f * gap;
                a.velocity += 0.5f * stop;
                b.velocity -= 0.5f * stop;
            }
        }
        // The outlines near a particle hold it at its radius, so a pile rests on what it lies on.
        for (const BodyContact& c : body_contacts_) {
            PhysicsParticle& p = particles_[size_t(c.index)];
            if (fixed(p) || !saturated(c.index) || c.fixture->GetBody()->GetType() != b2_staticBody) continue;
            const float distance = b2Dot(ahead(c.index) - c.point, c.normal);
            if (!(distance < radius_)) continue;
            separation_[size_t(c.index)] += (radius_ - distance) * c.normal;
            const float vn = b2Dot(p.velocity, c.normal);
            if (vn < 0) p.velocity -= vn * c.normal;
        }
    }
}

// Springs pull their particles back to the rest length; a triangle's particles are pulled to its
// rest shape turned and placed to fit where they are. Both act on where the particles are headed.
void PhysicsParticleSystem::solve_links(float dt) {
    auto ahead = [&](int32_t i) {
        const PhysicsParticle& p = particles_[size_t(i)];
        return p.position + dt * p.velocity;
    };
    auto push = [&](int32_t i, b2Vec2 dv) {
        PhysicsParticle& p = particles_[size_t(i)];
        if (!is_wall(p)) p.velocity += dv;
    };
    const float inverse_dt = 1.0f / dt;
    for (const Spring& s : springs_) {
        if (((particles_[size_t(s.a)].flags | particles_[size_t(s.b)].flags) & kParticleSpring) == 0)
            continue;
        const b2Vec2 d = ahead(s.b) - ahead(s.a);
        const float l = d.Length();
        if (!(l > b2_epsilon)) continue;
        const float share =
            is_wall(particles_[size_t(s.a)]) || is_wall(particles_[size_t(s.b)]) ? 1.0f : 0.5f;
        const b2Vec2 dv = (share * kSpringStrength * s.strength * (l - s.rest) / l * inverse_dt) * d;
        push(s.a, dv);
        push(s.b, -dv);
    }
    for (const Triad& t : triads_) {
        if (((particles_[size_t(t.a)].flags | particles_[size_t(t.b)].flags | particles_[size_t(t.c)].flags) &
             kParticleElastic) == 0)
            continue;
        const b2Vec2 pa = ahead(t.a), pb = ahead(t.b), pc = ahead(t.c);
        const b2Vec2 centre = (1.0f / 3) * (pa + pb + pc);
        const b2Vec2 qa = pa - centre, qb = pb - centre, qc = pc - centre;
        b2Rot turn;
        turn.s = b2Cross(t.pa, qa) + b2Cross(t.pb, qb) + b2Cross(t.pc, qc);
        turn.c = b2Dot(t.pa, qa) + b2Dot(t.pb, qb) + b2Dot(t.pc, qc);
        const float l = std::sqrt(turn.s * turn.s + turn.c * turn.c);
        if (!(l > b2_epsilon)) continue;
        turn.s /= l;
        turn.c /= l;
        const float k = kElasticStrength * t.strength * inverse_dt;
        push(t.a, k * (b2Mul(turn, t.pa) - qa));
        push(t.b, k * (b2Mul(turn, t.pb) - qb));
        push(t.c, k * (b2Mul(turn, t.pc) - qc));
    }
}

namespace {

// The first time in [0, dt] at which c, moving at cv, lies on the segment from a to b, whose ends
// move at av and bv; and where along the segment (0 at a, 1 at b). False when it does not.
bool crosses(b2Vec2 a, b2Vec2 av, b2Vec2 b, b2Vec2 bv, b2Vec2 c, b2Vec2 cv, float dt, float* along) {
    const b2Vec2 e = b - a, ev = bv - av, p = c - a, pv = cv - av;
    // On the segment's line when cross(e + t ev, p + t pv) = 0: c2 t^2 + c1 t + c0 = 0.
    const float c0 = b2Cross(e, p), c1 = b2Cross(e, pv) + b2Cross(ev, p), c2 = b2Cross(ev, pv);
    float roots[2];
    int32_t n = 0;
    if (std::fabs(c2) <= 1e-12f * (std::fabs(c1) + std::fabs(c0)) || c2 == 0) {
        if (c1 == 0) return false;
        roots[n++] = -c0 / c1;
    } else {
        const float disc = c1 * c1 - 4 * c2 * c0;
        if (!(disc >= 0)) return false;
        const float root = std::sqrt(disc);
        const float r0 = (-c1 - root) / (2 * c2), r1 = (-c1 + root) / (2 * c2);
        roots[n++] = std::min(r0, r1);
        roots[n++] = std::max(r0, r1);
    }
    for (int32_t k = 0; k < n; ++k) {
        const float t = roots[k];
        if (!(t >= 0 && t <= dt)) continue;
        const b2Vec2 et = e + t * ev, qt = p + t * pv;
        const float l2 = b2Dot(et, et);
        if (!(l2 > 0)) continue;
        const float s = b2Dot(qt, et) / l2;
        if (s >= 0 && s <= 1) {
            *along = s;
            return true;
        }
    }
    return false;
}

// The signed distance from a point to a fixture child's outline (negative inside it) and the
// outline's normal there, pointing out. False when the point gives no direction (on a circle's
// centre or on an edge itself).
bool outline_distance(const b2Fixture& f, int32 child, b2Vec2 point, float* distance, b2Vec2* normal) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 d = point - b2Mul(xf, circle->m_p);
        const float l = d.Length();
        if (!(l > b2_epsilon)) return false;
        *normal = (1.0f / l) * d;
        *distance = l - circle->m_radius;
        return true;
    }
    if (shape->GetType() == b2Shape::e_polygon) {
        // Inside: out through the nearest side.
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        const b2Vec2 local = b2MulT(xf, point);
        float nearest = -FLT_MAX;
        int32 side = 0;
        for (int32 i = 0; i < polygon->m_count; ++i) {
            const float s = b2Dot(polygon->m_normals[i], local - polygon->m_vertices[i]);
            if (s > nearest) {
                nearest = s;
                side = i;
            }
        }
        if (polygon->m_count > 0 && nearest <= 0) {
            *normal = b2Mul(xf.q, polygon->m_normals[side]);
            *distance = nearest - polygon->m_radius;
            return true;
        }
    }
    b2DistanceInput input;
    input.proxyA.Set(shape, child);
    input.proxyB.Set(&point, 1, 0);
    input.transformA = xf;
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &input);
    if (!(out.distance > 0)) return false;
    *normal = (1.0f / out.distance) * (out.pointB - out.pointA);
    *distance = out.distance - input.proxyA.m_radius;
    return true;
}

// A point inside a polygon fixture: out by the nearest side that leads clear of all the fixtures
// near, to the radius beyond it. False when there is none, the point is outside or the fixture is
// not a polygon.
bool squeeze_out(const b2Fixture& f, b2Vec2 point, float radius, const std::vector<b2Fixture*>& near,
                 b2Vec2* out, b2Vec2* normal) {
    if (f.GetShape()->GetType() != b2Shape::e_polygon) return false;
    const auto* polygon = static_cast<const b2PolygonShape*>(f.GetShape());
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Vec2 local = b2MulT(xf, point);
    bool tried[b2_maxPolygonVertices] = {};
    for (int32 pass = 0; pass < polygon->m_count; ++pass) {
        int32 side = -1;
        float nearest = -FLT_MAX;
        for (int32 i = 0; i < polygon->m_count; ++i) {
            const float s = b2Dot(polygon->m_normals[i], local - polygon->m_vertices[i]);
            if (!tried[i] && s > nearest) {
                nearest = s;
                side = i;
            }
        }
        if (side < 0 || nearest > 0) return false;
        tried[side] = true;
        const b2Vec2 n = b2Mul(xf.q, polygon->m_normals[side]);
        const b2Vec2 exit = point + (radius - (nearest - polygon->m_radius)) * n;
        if (std::none_of(near.begin(), near.end(), [&](const b2Fixture* g) { return g->TestPoint(exit); })) {
            *out = exit;
            *normal = n;
            return true;
        }
    }
    return false;
}

// How hard a body's point resists an impulse along the normal: the inverse of its effective
// mass, 0 for a body that is not dynamic.
float body_inverse_mass(const b2Body& body, b2Vec2 point, b2Vec2 normal) {
    if (body.GetType() != b2_dynamicBody || !(body.GetMass() > 0)) return 0;
    const b2Vec2 centre = body.GetWorldCenter();
    const float own_inertia =
        body.GetInertia() - body.GetMass() * b2Dot(body.GetLocalCenter(), body.GetLocalCenter());
    const float rn = b2Cross(point - centre, normal);
    const float turn = body.IsFixedRotation() || !(own_inertia > 0) ? 0 : rn * rn / own_inertia;
    return 1.0f / body.GetMass() + turn;
}

// Stops the velocity's motion into an outline of normal n, with Coulomb friction along it.
void stop_against(b2Vec2& v, b2Vec2 n, float friction) {
    const float vn = b2Dot(v, n);
    if (!(vn < 0)) return;
    v -= vn * n;
    const b2Vec2 t(-n.y, n.x);
    const float vt = b2Dot(v, t);
    const float slow = std::min(std::fabs(vt), -vn * std::max(friction, 0.0f));
    v -= (vt < 0 ? -slow : slow) * t;
}

}  // namespace

// A particle about to cross the link between two barrier particles takes the link's velocity
// there instead, so it stays on its side.
void PhysicsParticleSystem::solve_barrier(float dt) {
    const float diameter = 2 * radius_;
    if (!(diameter > 0)) return;
    float reach = 0;
    for (const PhysicsParticle& p : particles_) reach = std::max(reach, dt * p.velocity.Length());
    if (!std::isfinite(reach)) return;
    const float inverse = 1.0f / diameter;
    auto block = [&](const Spring& s, int32_t i) {
        if (i == s.a || i == s.b) return;
        PhysicsParticle& c = particles_[size_t(i)];
        if (is_wall(c) || in_group_with(c, kGroupRigid)) return;
        const PhysicsParticle& a = particles_[size_t(s.a)];
        const PhysicsParticle& b = particles_[size_t(s.b)];
        float along;
        if (crosses(a.position, a.velocity, b.position, b.velocity, c.position, c.velocity, dt, &along))
            c.velocity = a.velocity + along * (b.velocity - a.velocity);
    };
    for (const Spring& s : springs_) {
        const PhysicsParticle& a = particles_[size_t(s.a)];
        const PhysicsParticle& b = particles_[size_t(s.b)];
        if ((a.flags & b.flags & kParticleBarrier) == 0) continue;
        const b2Vec2 lower = b2Min(b2Min(a.position, b.position),
                                   b2Min(a.position + dt * a.velocity, b.position + dt * b.velocity)) -
                             b2Vec2(reach + diameter, reach + diameter);
        const b2Vec2 upper = b2Max(b2Max(a.position, b.position),
                                   b2Max(a.position + dt * a.velocity, b.position + dt * b.velocity)) +
                             b2Vec2(reach + diameter, reach + diameter);
        const int32_t x0 = particle_grid_cell(lower.x, inverse), x1 = particle_grid_cell(upper.x, inverse);
        const int32_t y0 = particle_grid_cell(lower.y, inverse), y1 = particle_grid_cell(upper.y, inverse);
        // Cell by cell while that is fewer lookups than particles; otherwise every particle.
        if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > double(particles_.size())) {
            for (size_t i = 0; i < particles_.size(); ++i) block(s, int32_t(i));
            continue;
        }
        for (int32_t cy = y0; cy <= y1; ++cy) {
            auto it = std::lower_bound(proxies_.begin(), proxies_.end(), particle_grid_key(x0, cy),
                                       [](const Proxy& p, uint64_t v) { return p.key < v; });
            const uint64_t last = particle_grid_key(x1, cy);
            for (; it != proxies_.end() && it->key <= last; ++it) block(s, it->index);
        }
    }
}

template <class Visit>
void PhysicsParticleSystem::for_each_outline_within(int32_t index, b2Vec2 point, float reach, Visit visit) {
    std::vector<b2Fixture*>& found = query_->found;
    b2AABB box;
    box.lowerBound = point - b2Vec2(reach, reach);
    box.upperBound = point + b2Vec2(reach, reach);
    found.clear();
    query_->index = index;
    world_->QueryAABB(query_.get(), box);
    for (b2Fixture* f : found)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            float distance;
            b2Vec2 normal;
            if (outline_distance(*f, child, point, &distance, &normal) && distance < reach)
                visit(f, distance, normal);
        }
}

void PhysicsParticleSystem::find_body_contacts() {
    body_contacts_.clear();
    const float diameter = 2 * radius_;
    if (!(diameter > 0)) return;
    for (size_t i = 0; i < particles_.size(); ++i) {
        const PhysicsParticle& p = particles_[i];
        if (is_wall(p) || in_group_with(p, kGroupRigid) || !p.position.IsValid()) continue;
        for_each_outline_within(
            int32_t(i), p.position, diameter, [&](b2Fixture* f, float distance, b2Vec2 normal) {
                body_contacts_.push_back({int32_t(i), f, normal, p.position - distance * normal,
                                          1 - std::max(distance, 0.0f) / diameter});
            });
    }
}

// A particle's pressure against a fixture, with the crowding the fixture itself gives, pushes it
// off; a dynamic body takes the opposite impulse, shared by the masses.
void PhysicsParticleSystem::solve_body_pressure(float dt) {
    const float critical_velocity = 2 * radius_ / dt;
    const float m = particle_mass();
    for (const BodyContact& c : body_contacts_) {
        PhysicsParticle& p = particles_[size_t(c.index)];
        if ((p.flags & kParticlePowder) != 0) continue;
        const float h = weights_[size_t(c.index)] + c.weight;
        const float dv = kPressureStrength * critical_velocity * c.weight * h;
        b2Body& body = *c.fixture->GetBody();
        const float body_part = body_inverse_mass(body, c.point, c.normal);
        if (!(body_part > 0) || !(m > 0)) {
            p.velocity += dv * c.normal;
            continue;
        }
        const float mass = 1.0f / (1.0f / m + body_part);
        p.velocity += (mass / m * dv) * c.normal;
        body.ApplyLinearImpulse(-(mass * dv) * c.normal, c.point, true);
    }
}

// A rigid group moves as one body: its particles' momentum gives it one velocity and spin, its
// particles near fixtures become contacts solved with impulses on the group (and on dynamic
// bodies), and then it moves and turns as a whole.
void PhysicsParticleSystem::solve_rigid(float dt) {
    const float m = particle_mass();
    if (!(m > 0)) return;
    const float r = radius_;
    rigid_touches_.clear();
    const bool heard = contact_listener_ != nullptr;
    for (auto& owned : groups_) {
        ParticleGroup& g = *owned;
        if ((g.group_flags & kGroupRigid) == 0 || g.count <= 0) continue;
        const ParticleGroupStats s = group_stats(g);
        if (!s.centre.IsValid() || !s.linear_velocity.IsValid()) continue;
        const float mass = s.mass, inertia = s.inertia;
        const b2Vec2 centre = s.centre;
        b2Vec2 velocity = s.linear_velocity;
        float spin = std::isfinite(s.angular_velocity) ? s.angular_velocity : 0.0f;
        rigid_contacts_.clear();
        for (int32_t i = g.first; i < g.first + g.count; ++i) {
            const b2Vec2 p = particles_[size_t(i)].position;
            const b2Vec2 v = velocity + b2Cross(spin, p - centre);
            const float reach = r + dt * v.Length() + b2_linearSlop;
            const bool flagged =
                heard && (particles_[size_t(i)].flags & kParticleFixtureContactListener) != 0;
            for_each_outline_within(i, p, reach, [&](b2Fixture* f, float distance, b2Vec2 normal) {
                rigid_contacts_.push_back({i, f, normal, p - distance * normal, distance - r, 0, 0});
                if (flagged && distance < 2 * r)
                    rigid_touches_.push_back({i, f, normal, 1 - std::max(distance, 0.0f) / (2 * r)});
            });
        }
        for (int32_t pass = 0; pass < kRigidIterations && !rigid_contacts_.empty(); ++pass)
            for (RigidContact& c : rigid_contacts_) {
                b2Body* body = c.fixture->GetBody();
                const b2Vec2 arm = particles_[size_t(c.index)].position - centre;
                auto relative = [&] {
                    return velocity + b2Cross(spin, arm) - body->GetLinearVelocityFromWorldPoint(c.point);
                };
                auto give = [&](b2Vec2 impulse) {
                    velocity += (1.0f / mass) * impulse;
                    if (inertia > 0) spin += b2Cross(arm, impulse) / inertia;
                    if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(-impulse, c.point, true);
                };
                auto resistance = [&](b2Vec2 direction) {
                    const float rn = b2Cross(arm, direction);
                    return 1.0f / mass + (inertia > 0 ? rn * rn / inertia : 0) +
                           body_inverse_mass(*body, c.point, direction);
                };
                // Closing no faster than the gap allows; out of the radius a share at a time.
                const float wanted =
                    c.separation > 0 ? -c.separation / dt : -kRigidCorrection * c.separation / dt;
                const float vn = b2Dot(relative(), c.normal);
                const float total = std::max(c.normal_impulse + (wanted - vn) / resistance(c.normal), 0.0f);
                const float dn = total - c.normal_impulse;
                c.normal_impulse = total;
                give(dn * c.normal);
                const b2Vec2 tangent(-c.normal.y, c.normal.x);
                const float limit = std::max(c.fixture->GetFriction(), 0.0f) * c.normal_impulse;
                const float vt = b2Dot(relative(), tangent);
                const float friction = b2Clamp(c.tangent_impulse - vt / resistance(tangent), -limit, limit);
                const float dt_impulse = friction - c.tangent_impulse;
                c.tangent_impulse = friction;
                give(dt_impulse * tangent);
            }
        // Move and turn as a whole, so the particles keep their distances.
        const b2Rot turn(spin * dt);
        const b2Vec2 moved = centre + dt * velocity;
        for (int32_t i = g.first; i < g.first + g.count; ++i) {
            PhysicsParticle& p = particles_[size_t(i)];
            const b2Vec2 arm = b2Mul(turn, p.position - centre);
            p.position = moved + arm;
            p.velocity = velocity + b2Cross(spin, arm);
        }
        g.position = moved + b2Mul(turn, g.position - centre);
        g.angle += spin * dt;
    }
}

void PhysicsParticleSystem::collide_and_move(float dt) {
    std::vector<b2Fixture*>& found = query_->found;
    const float r = radius_;
    const float m = particle_mass();
    // Stops the particle's motion into a fixture relative to the fixture's body at the point; a
    // dynamic body takes the opposite impulse.
    auto stop = [m](PhysicsParticle& p, const b2Fixture& f, b2Vec2 point, b2Vec2 normal) {
        b2Body& body = *const_cast<b2Fixture&>(f).GetBody();
        const b2Vec2 surface = body.GetLinearVelocityFromWorldPoint(point);
        b2Vec2 relative = p.velocity - surface;
        const b2Vec2 before = relative;
        stop_against(relative, normal, f.GetFriction());
        const float body_part = body_inverse_mass(body, point, normal);
        if (!(body_part > 0) || !(m > 0)) {
            p.velocity = relative + surface;
            return;
        }
        // Shared by the particle's and the body's masses.
        const b2Vec2 impulse = (1.0f / (1.0f / m + body_part)) * (relative - before);
        p.velocity += (1.0f / m) * impulse;
        body.ApplyLinearImpulse(-impulse, point, true);
    };
    // Rigid groups moved themselves, unless their particles have no mass to move with.
    const bool rigid_moved = m > 0;
    for (PhysicsParticle& p : particles_) {
        if (is_wall(p) || (rigid_moved && in_group_with(p, kGroupRigid))) continue;
        const b2Vec2 from = p.position;
        const b2Vec2 to = from + dt * p.velocity + separation_[size_t(&p - particles_.data())];
        if (!from.IsValid() || !to.IsValid()) continue;
        b2AABB box;
        box.lowerBound = b2Min(from, to) - b2Vec2(r, r);
        box.upperBound = b2Max(from, to) + b2Vec2(r, r);
        found.clear();
        query_->index = int32_t(&p - particles_.data());
        world_->QueryAABB(query_.get(), box);
        // The path's first crossing of a fixture's outline stops the particle just outside it.
        b2RayCastInput ray;
        ray.p1 = from;
        ray.p2 = to;
        ray.maxFraction = 1;
        float fraction = 1;
        b2Vec2 normal(0, 0);
        const b2Fixture* hit = nullptr;
        if (b2DistanceSquared(from, to) > 0)
            for (b2Fixture* f : found)
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                    b2RayCastOutput out;
                    if (f->RayCast(&out, ray, child) && out.fraction < fraction) {
                        fraction = out.fraction;
                        normal = out.normal;
                        hit = f;
                    }
                }
        if (fraction < 1) {
            p.position = from + fraction * (to - from) + b2_linearSlop * normal;
            stop(p, *hit, p.position, normal);
        } else {
            p.position = to;
        }
        // A particle that started outside every outline never ends inside one.
        for (b2Fixture* f : found)
            if (f->TestPoint(p.position) && !f->TestPoint(from)) {
                p.position = from;
                p.velocity = f->GetBody()->GetLinearVelocityFromWorldPoint(from);
                break;
            }
        // Then out to the particle's radius from every outline (with its skin) nearer than that,
        // and out of any a moving body has come over.
        for (b2Fixture* f : found)
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                float distance;
                b2Vec2 n;
                if (!outline_distance(*f, child, p.position, &distance, &n) || distance >= r) continue;
                b2Vec2 out = p.position + (r - distance) * n;
                // Squeezed by a moving body against another outline, it leaves the body by a side
                // that is clear, or stays.
                if (f->GetBody()->GetType() != b2_staticBody &&
                    std::any_of(found.begin(), found.end(),
                                [&](const b2Fixture* g) { return g->TestPoint(out); }) &&
                    !squeeze_out(*f, p.position, r, found, &out, &n))
                    continue;
                p.position = out;
                stop(p, *f, out - r * n, n);
            }
    }
}
