#include "engine/physics/physics_particles.h"

#include <algorithm>
#include <cmath>

#include "engine/buffer/ibuffer.h"
#include "engine/code/script_value.h"
#include "engine/physics/physics_fixture.h"

namespace {

// Grid spacing of the particles a shape is filled with, in particle diameters.
constexpr float kStride = 0.75f;
// Pair strengths: pressure and powder push in critical velocities (a diameter per step).
constexpr float kPressureStrength = 0.05f;
constexpr float kViscousStrength = 0.25f;
constexpr float kPowderStrength = 0.5f;
constexpr float kMinWeight = 1.0f, kMaxWeight = 5.0f;
constexpr int32_t kMaxSlots = 1 << 24;

uint32_t biased(int32_t v) {
    return uint32_t(v) ^ 0x80000000u;
}

// The grid cell of a coordinate; a coordinate outside the grid goes to its edge.
int32_t cell_of(float v, float inverse_size) {
    const float c = std::floor(v * inverse_size);
    if (!(c > -1e9f)) return -1000000000;
    if (c > 1e9f) return 1000000000;
    return int32_t(c);
}

uint64_t cell_key(int32_t cx, int32_t cy) {
    return (uint64_t(biased(cy)) << 32) | biased(cx);
}

}  // namespace

ParticleColour particle_colour(int32_t colour, float alpha) {
    ParticleColour c;
    c.r = uint8_t(colour & 255);
    c.g = uint8_t((colour >> 8) & 255);
    c.b = uint8_t((colour >> 16) & 255);
    const float a = alpha * 255.0f;
    c.a = std::isfinite(a) && std::fabs(a) < 2147483648.0f ? uint8_t(uint32_t(int32_t(a)) & 255u) : 0;
    return c;
}

// The fixtures near a particle, gathered by the world's tree.
class PhysicsParticleSystem::FixtureQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        if (!fixture->IsSensor()) found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;
};

PhysicsParticleSystem::PhysicsParticleSystem(b2World* world)
    : world_(world), query_(std::make_unique<FixtureQuery>()) {}

PhysicsParticleSystem::~PhysicsParticleSystem() = default;

// ---- particles

int32_t PhysicsParticleSystem::create_particle(const PhysicsParticle& p) {
    if (max_count > 0 && count() >= max_count) return -1;
    particles_.push_back(p);
    return count() - 1;
}

void PhysicsParticleSystem::destroy_particle(int32_t index) {
    if (index >= 0 && index < count()) particles_[size_t(index)].flags |= kParticleZombie;
}

int32_t PhysicsParticleSystem::destroy_in_shape(const b2Shape& shape, const b2Transform& transform) {
    int32_t marked = 0;
    for (PhysicsParticle& p : particles_) {
        if ((p.flags & kParticleZombie) != 0 || !shape.TestPoint(transform, p.position)) continue;
        p.flags |= kParticleZombie;
        ++marked;
    }
    return marked;
}

void PhysicsParticleSystem::set_flags(int32_t index, uint32_t flags) {
    if (index >= 0 && index < count()) particles_[size_t(index)].flags = flags;
}

void PhysicsParticleSystem::set_category_flags(int32_t category, uint32_t flags) {
    for (PhysicsParticle& p : particles_)
        if (category == 0 || p.category == category) p.flags = flags;
}

// ---- the pending shape and groups

void PhysicsParticleSystem::shape_circle(float radius) {
    shape_kind_ = ShapeKind::circle;
    circle_.m_p.SetZero();
    circle_.m_radius = std::fabs(radius);
}

void PhysicsParticleSystem::shape_box(float half_width, float half_height) {
    shape_kind_ = ShapeKind::box;
    box_.SetAsBox(half_width, half_height);
}

void PhysicsParticleSystem::shape_polygon() {
    shape_kind_ = ShapeKind::polygon;
    points_.clear();
}

void PhysicsParticleSystem::add_point(float x, float y) {
    if (shape_kind_ == ShapeKind::polygon && points_.size() < b2_maxPolygonVertices)
        points_.emplace_back(x, y);
}

int32_t PhysicsParticleSystem::group_end() {
    const b2Shape* shape = nullptr;
    b2PolygonShape polygon;
    switch (shape_kind_) {
        case ShapeKind::circle:
            shape = &circle_;
            break;
        case ShapeKind::box:
            shape = &box_;
            break;
        case ShapeKind::polygon:
            // An outline the library cannot make a polygon of fills nothing.
            if (physics_polygon_is_sound(points_)) {
                polygon.Set(points_.data(), int32(points_.size()));
                shape = &polygon;
            }
            break;
        case ShapeKind::none:
            break;
    }
    const int32_t slot = alloc_slot();
    if (slot < 0) return -1;
    ParticleGroup* g = create_group(shape);
    g->slot = slot;
    slots_[size_t(slot)] = g;
    return slot;
}

ParticleGroup* PhysicsParticleSystem::create_group(const b2Shape* shape) {
    groups_.push_back(std::make_unique<ParticleGroup>(pending));
    ParticleGroup* g = groups_.back().get();
    g->first = count();
    g->count = 0;
    if (shape == nullptr) return g;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape->ComputeAABB(&box, identity, 0);
    const float stride = kStride * 2 * radius_;
    if (!(stride > 0) || !box.IsValid()) return g;
    // A bound on the grid so a tiny radius cannot make the loop run away.
    const float columns = (box.upperBound.x - box.lowerBound.x) / stride + 2;
    const float rows = (box.upperBound.y - box.lowerBound.y) / stride + 2;
    if (!(columns * rows < 1e7f)) return g;
    const b2Transform transform(g->position, b2Rot(g->angle));
    PhysicsParticle p;
    p.flags = g->flags;
    p.colour = g->colour;
    p.category = g->category;
    p.group = g;
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y; y += stride) {
        for (float x = std::floor(box.lowerBound.x / stride) * stride; x < box.upperBound.x; x += stride) {
            const b2Vec2 local(x, y);
            if (!shape->TestPoint(identity, local)) continue;
            p.position = b2Mul(transform, local);
            p.velocity = g->linear_velocity + b2Cross(g->angular_velocity, p.position - g->position);
            if (create_particle(p) < 0) return g;
            ++g->count;
        }
    }
    return g;
}

void PhysicsParticleSystem::join_groups(int32_t a, int32_t b) {
    ParticleGroup* ga = group(a);
    ParticleGroup* gb = group(b);
    if (ga == nullptr || gb == nullptr || ga == gb) return;
    // Keep each group's particles together: B's move to just after A's.
    reorder_.clear();
    // An empty A (its range not yet refreshed) takes B's particles at the end.
    const size_t after_a = ga->count > 0 ? size_t(ga->first + ga->count) : particles_.size();
    for (size_t i = 0; i <= particles_.size(); ++i) {
        if (i == after_a)
            for (const PhysicsParticle& p : particles_)
                if (p.group == gb) reorder_.push_back(p);
        if (i < particles_.size() && particles_[i].group != gb) reorder_.push_back(particles_[i]);
    }
    particles_.swap(reorder_);
    for (PhysicsParticle& p : particles_)
        if (p.group == gb) p.group = ga;
    slots_[size_t(b)] = nullptr;
    gb->slot = -1;
    refresh_groups();
}

void PhysicsParticleSystem::delete_group(int32_t slot) {
    ParticleGroup* g = group(slot);
    if (g == nullptr) return;
    for (int32_t i = g->first; i < g->first + g->count; ++i) particles_[size_t(i)].flags |= kParticleZombie;
    slots_[size_t(slot)] = nullptr;
    g->slot = -1;
}

int32_t PhysicsParticleSystem::alloc_slot() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == nullptr) return int32_t(i);
    const size_t n = slots_.size();
    const size_t grown = (3 * n + 3) / 2;
    if (grown > size_t(kMaxSlots)) return -1;
    slots_.resize(grown, nullptr);
    return int32_t(n);
}

ParticleGroupStats PhysicsParticleSystem::group_stats(const ParticleGroup& g) const {
    ParticleGroupStats s;
    if (g.count <= 0) return s;
    const float stride = kStride * 2 * radius_;
    const float m = density * stride * stride;
    b2Vec2 centre(0, 0), velocity(0, 0);
    for (int32_t i = g.first; i < g.first + g.count; ++i) {
        centre += particles_[size_t(i)].position;
        velocity += particles_[size_t(i)].velocity;
    }
    const float inverse = 1.0f / float(g.count);
    s.mass = m * float(g.count);
    s.centre = inverse * centre;
    s.linear_velocity = inverse * velocity;
    float angular = 0;
    for (int32_t i = g.first; i < g.first + g.count; ++i) {
        const b2Vec2 r = particles_[size_t(i)].position - s.centre;
        s.inertia += m * b2Dot(r, r);
        angular += m * b2Cross(r, particles_[size_t(i)].velocity - s.linear_velocity);
    }
    s.angular_velocity = s.inertia > 0 ? angular / s.inertia : 0;
    return s;
}

// ---- export

void PhysicsParticleSystem::write_data(IBuffer* buffer, uint32_t fields, int32_t first, int32_t end,
                                       float scale) const {
    const int32_t n = count();
    if (buffer == nullptr || first < 0 || first >= n || end < first || end > n) return;
    const int32_t start = buffer->m_position;
    const float r = 1.0f / scale;
    auto put = [buffer](int32_t type, double v) {
        ScriptValue value(v);
        buffer->Write(type, &value);
    };
    for (int32_t i = first; i < end; ++i) {
        const PhysicsParticle& p = particles_[size_t(i)];
        if ((fields & 1) != 0) put(BUFFER_U32, double(p.flags));
        if ((fields & 2) != 0) {
            put(BUFFER_F32, double(p.position.x * r));
            put(BUFFER_F32, double(p.position.y * r));
        }
        if ((fields & 4) != 0) {
            put(BUFFER_F32, double(p.velocity.x * r));
            put(BUFFER_F32, double(p.velocity.y * r));
        }
        if ((fields & 8) != 0)
            put(BUFFER_U32, double((uint32_t(p.colour.a) << 24) | (uint32_t(p.colour.r) << 16) |
                                   (uint32_t(p.colour.g) << 8) | uint32_t(p.colour.b)));
        if ((fields & 16) != 0) put(BUFFER_S32, double(p.category));
    }
    buffer->Seek(0, start);
}

// ---- the step

void PhysicsParticleSystem::remove_zombies() {
    const auto dead = [](const PhysicsParticle& p) { return (p.flags & kParticleZombie) != 0; };
    if (std::none_of(particles_.begin(), particles_.end(), dead)) return;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
    refresh_groups();
}

// Each group's range from its particles; a group left without particles is dropped and its slot
// emptied, so no slot names a group that is gone.
void PhysicsParticleSystem::refresh_groups() {
    for (auto& g : groups_) g->count = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleGroup* g = particles_[i].group;
        if (g == nullptr) continue;
        if (g->count == 0) g->first = int32_t(i);
        ++g->count;
    }
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [this](const std::unique_ptr<ParticleGroup>& g) {
                                     if (g->count > 0) return false;
                                     if (g->slot >= 0) slots_[size_t(g->slot)] = nullptr;
                                     return true;
                                 }),
                  groups_.end());
}

void PhysicsParticleSystem::step(float dt) {
    remove_zombies();
    // Groups made empty (no shape, or a shape too small to hold a particle) go now.
    if (std::any_of(groups_.begin(), groups_.end(), [](const auto& g) { return g->count == 0; }))
        refresh_groups();
    if (!(dt > 0) || particles_.empty()) return;
    const b2Vec2 gravity = dt * gravity_scale * world_->GetGravity();
    for (PhysicsParticle& p : particles_) {
        if ((p.flags & kParticleWall) != 0)
            p.velocity.SetZero();
        else
            p.velocity += gravity;
    }
    find_contacts();
    solve_pairs(dt);
    collide_and_move(dt);
}

void PhysicsParticleSystem::find_contacts() {
    contacts_.clear();
    const float diameter = 2 * radius_;
    if (!(diameter > 0)) return;
    const float inverse = 1.0f / diameter;
    proxies_.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i)
        proxies_[i] = {
            cell_key(cell_of(particles_[i].position.x, inverse), cell_of(particles_[i].position.y, inverse)),
            int32_t(i)};
    std::sort(proxies_.begin(), proxies_.end(), [](const Proxy& a, const Proxy& b) {
        return a.key < b.key || (a.key == b.key && a.index < b.index);
    });
    const float d2 = diameter * diameter;
    auto pair = [&](int32_t a, int32_t b) {
        const b2Vec2 d = particles_[size_t(b)].position - particles_[size_t(a)].position;
        const float l2 = b2Dot(d, d);
        if (!(l2 < d2)) return;
        const float l = std::sqrt(l2);
        const b2Vec2 n = l > b2_epsilon ? (1.0f / l) * d : b2Vec2(0, 0);
        contacts_.push_back({a, b, 1 - l * inverse, n});
    };
    for (size_t k = 0; k < proxies_.size(); ++k) {
        const uint64_t key = proxies_[k].key;
        const int32_t a = proxies_[k].index;
        for (size_t j = k + 1; j < proxies_.size() && proxies_[j].key == key; ++j) pair(a, proxies_[j].index);
        const int32_t cx = int32_t(biased(uint32_t(key & 0xFFFFFFFFu)));
        const int32_t cy = int32_t(biased(uint32_t(key >> 32)));
        const int32_t neighbours[4][2] = {{cx + 1, cy}, {cx - 1, cy + 1}, {cx, cy + 1}, {cx + 1, cy + 1}};
        for (const auto& c : neighbours) {
            const uint64_t other = cell_key(c[0], c[1]);
            auto it = std::lower_bound(proxies_.begin(), proxies_.end(), other,
                                       [](const Proxy& p, uint64_t v) { return p.key < v; });
            for (; it != proxies_.end() && it->key == other; ++it) pair(a, it->index);
        }
    }
}

void PhysicsParticleSystem::solve_pairs(float dt) {
    const float diameter = 2 * radius_;
    const float critical_velocity = diameter / dt;
    weights_.assign(particles_.size(), 0.0f);
    for (const Contact& c : contacts_) {
        weights_[size_t(c.a)] += c.weight;
        weights_[size_t(c.b)] += c.weight;
    }
    // Pressure: how crowded each particle is beyond its resting neighbourhood. Powder feels none.
    for (size_t i = 0; i < particles_.size(); ++i)
        weights_[i] = (particles_[i].flags & kParticlePowder) != 0
                          ? 0.0f
                          : std::max(0.0f, std::min(weights_[i], kMaxWeight) - kMinWeight);
    const float damping_factor = std::max(damping, 0.0f);
    for (const Contact& c : contacts_) {
        PhysicsParticle& a = particles_[size_t(c.a)];
        PhysicsParticle& b = particles_[size_t(c.b)];
        const bool wall_a = (a.flags & kParticleWall) != 0, wall_b = (b.flags & kParticleWall) != 0;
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
        const float vn = b2Dot(b.velocity - a.velocity, c.normal);
        if (vn < 0) apply((-std::min(damping_factor * w, 0.5f) * vn) * c.normal);
        if ((either & kParticleViscous) != 0)
            apply((-0.5f * kViscousStrength * w) * (b.velocity - a.velocity));
    }
}

namespace {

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

void PhysicsParticleSystem::collide_and_move(float dt) {
    std::vector<b2Fixture*>& found = query_->found;
    const float r = radius_;
    for (PhysicsParticle& p : particles_) {
        if ((p.flags & kParticleWall) != 0) continue;
        const b2Vec2 from = p.position;
        const b2Vec2 to = from + dt * p.velocity;
        if (!from.IsValid() || !to.IsValid()) continue;
        b2AABB box;
        box.lowerBound = b2Min(from, to) - b2Vec2(r, r);
        box.upperBound = b2Max(from, to) + b2Vec2(r, r);
        found.clear();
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
            stop_against(p.velocity, normal, hit->GetFriction());
        } else {
            p.position = to;
        }
        // A particle that started outside every outline never ends inside one.
        for (b2Fixture* f : found)
            if (f->TestPoint(p.position) && !f->TestPoint(from)) {
                p.position = from;
                p.velocity.SetZero();
                break;
            }
        // Then out to the particle's radius from every outline (with its skin) nearer than that.
        b2DistanceProxy point;
        point.Set(&p.position, 1, 0);
        for (b2Fixture* f : found)
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2DistanceInput input;
                input.proxyA.Set(f->GetShape(), child);
                input.proxyB = point;
                input.transformA = f->GetBody()->GetTransform();
                input.transformB.SetIdentity();
                input.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput out;
                b2Distance(&out, &cache, &input);
                const float gap = out.distance - input.proxyA.m_radius;
                if (!(out.distance > 0) || gap >= r) continue;
                const b2Vec2 n = (1.0f / out.distance) * (out.pointB - out.pointA);
                p.position += (r - gap) * n;
                point.Set(&p.position, 1, 0);
                stop_against(p.velocity, n, f->GetFriction());
            }
    }
}
