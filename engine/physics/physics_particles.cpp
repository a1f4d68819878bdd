/*
 * Keeps the particle array, the groups filled from shapes, the slot table that names those groups,
 * and the springs and triangles that tie particles together. Particles are known by index, so
 * removal has two phases: calls only mark a particle, and remove_zombies later compacts the array.
 * Whoever compacts or reorders the array must fill remap_, run remap_links and then
 * refresh_groups, because links, heard contacts and group ranges all hold indices. A group's first
 * and count describe it only while its particles lie side by side, which appending, order-keeping
 * removal and join_groups preserve. Creating and joining are refused while stepping_ is set.
 */
#include "engine/physics/physics_particles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/buffer/ibuffer.h"
#include "engine/code/script_value.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_particle_grid.h"

namespace {

// Ceiling on the size of the slot table, tested in alloc_slot before it grows.
constexpr int32_t kMaxSlots = 1 << 24;
// Particles are linked with those nearer than this, in particle diameters: a fill grid's diagonal.
constexpr float kLinkReach = 1.1f;
// Either flag makes springs; the elastic flag makes triangles instead, so it appears only in the
// wider mask below.
constexpr uint32_t kPairFlags = kParticleSpring | kParticleBarrier;
constexpr uint32_t kLinkFlags = kParticleSpring | kParticleElastic | kParticleBarrier;

// Only particles that hold their place or are held by links may be linked.
bool linkable(const PhysicsParticle& p) {
    // A rigid group's particle qualifies without any link flag, so a flagged neighbour can be tied
    // to it. A plain liquid particle does not, even when it is reactive.
    return (p.flags & kParticleZombie) == 0 &&
           ((p.flags & (kLinkFlags | kParticleWall)) != 0 ||
            (p.group != nullptr && (p.group->group_flags & kGroupRigid) != 0));
}

}  // namespace

// Red is the lowest byte of the script colour. Alpha wraps rather than clamps: 0.5 gives 127, 1
// gives 255, and 2 gives 510, whose low byte is 254.
ParticleColour particle_colour(int32_t colour, float alpha) {
    ParticleColour c;
    c.r = uint8_t(colour & 255);
    c.g = uint8_t((colour >> 8) & 255);
    c.b = uint8_t((colour >> 16) & 255);
    const float a = alpha * 255.0f;
    // The range test comes first because converting a float that does not fit an int32_t is
    // undefined. NaN, infinities and huge values give alpha 0. Going through the signed type lets
    // negatives wrap: -1 becomes -255, whose low byte is 1.
    c.a = std::isfinite(a) && std::fabs(a) < 2147483648.0f ? uint8_t(uint32_t(int32_t(a)) & 255u) : 0;
    return c;
}

// ---- particles

int32_t PhysicsParticleSystem::create_particle(const PhysicsParticle& p) {
    // Marked particles still count towards the maximum until they are removed. A maximum of 0
    // means no limit.
    if (stepping_ || (max_count > 0 && count() >= max_count)) return -1;
    particles_.push_back(p);
    return count() - 1;
}

void PhysicsParticleSystem::destroy_particle(int32_t index) {
    // Only the flag changes, so the indices held by links, groups and callers stay valid until the
    // array is compacted. An index out of range is ignored.
    if (index >= 0 && index < count()) particles_[size_t(index)].flags |= kParticleZombie;
}

int32_t PhysicsParticleSystem::destroy_in_shape(const b2Shape& shape, const b2Transform& transform) {
    int32_t marked = 0;
    for (PhysicsParticle& p : particles_) {
        // Particles already marked are passed over, so overlapping calls do not count one twice.
        if ((p.flags & kParticleZombie) != 0 || !shape.TestPoint(transform, p.position)) continue;
        p.flags |= kParticleZombie;
        ++marked;
    }
    return marked;
}

void PhysicsParticleSystem::set_flags(int32_t index, uint32_t flags) {
    // The whole word is replaced, not merged. If a link flag is left out, link_new drops it from
    // linked_flags, and giving it back later links the particle anew.
    if (index >= 0 && index < count()) particles_[size_t(index)].flags = flags;
}

void PhysicsParticleSystem::set_category_flags(int32_t category, uint32_t flags) {
    for (PhysicsParticle& p : particles_)
        if (category == 0 || p.category == category) p.flags = flags;
}

// ---- the pending shape and groups

void PhysicsParticleSystem::shape_circle(float radius) {
    // The shape is centred on the origin; create_group applies the group's position and angle when
    // it places particles. A negative radius counts as its absolute value.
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
    // Starts a fresh outline, so this has to come before the add_point calls.
    points_.clear();
}

void PhysicsParticleSystem::add_point(float x, float y) {
    if (shape_kind_ == ShapeKind::polygon && points_.size() < b2_maxPolygonVertices)
        points_.emplace_back(x, y);
}

// The pending definition and shape are left as they were, so a second call makes another group
// from them. With no usable shape the group is still made and named, but it is empty.
int32_t PhysicsParticleSystem::group_end() {
    if (stepping_) return -1;
    const b2Shape* shape = nullptr;
    // Declared outside the switch because shape may point to it until create_group returns.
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
    // The slot is found before the group is made, so a full table leaves no unnamed group behind.
    const int32_t slot = alloc_slot();
    if (slot < 0) return -1;
    ParticleGroup* g = create_group(shape);
    g->slot = slot;
    slots_[size_t(slot)] = g;
    return slot;
}

ParticleGroup* PhysicsParticleSystem::create_group(const b2Shape* shape) {
    // The group is a copy of the pending definition, and it lives on the heap so that pointers to
    // it survive growth of groups_.
    groups_.push_back(std::make_unique<ParticleGroup>(pending));
    ParticleGroup* g = groups_.back().get();
    // Particles are appended to the array, so the new group's range begins at the present end.
    g->first = count();
    g->count = 0;
    if (shape == nullptr) return g;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape->ComputeAABB(&box, identity, 0);
    // At radius 1 the spacing is 0.75 x 2 = 1.5.
    const float stride = kStride * 2 * radius_;
    if (!(stride > 0) || !box.IsValid()) return g;
    // A bound on the grid so a tiny radius cannot make the loop run away.
    const float columns = (box.upperBound.x - box.lowerBound.x) / stride + 2;
    // The extra 2 covers the start being rounded down to the grid and the partial cell at the far
    // end. A box 9 high at spacing 1.5 gives 6 + 2 = 8.
    const float rows = (box.upperBound.y - box.lowerBound.y) / stride + 2;
    // Written as a negated comparison so that NaN is refused along with sizes that are too large.
    if (!(columns * rows < 1e7f)) return g;
    const b2Transform transform(g->position, b2Rot(g->angle));
    PhysicsParticle p;
    p.flags = g->flags;
    p.colour = g->colour;
    p.category = g->category;
    p.group = g;
    // Grid neighbours are linked as they are made: springs along the rows, columns and diagonals,
    // two triangles a grid cell. above and row hold the indices of the previous and this row.
    p.linked_flags = g->flags & kLinkFlags;
    // Barrier particles get springs too, since their links are what they block with. These flags
    // are already in linked_flags, so link_new does not take the new particles for unlinked ones.
    const bool springs = (g->flags & kPairFlags) != 0, elastic = (g->flags & kParticleElastic) != 0;
    // One entry per grid column, with -1 where the shape left no particle.
    std::vector<int32_t> above(size_t(columns) + 1, -1), row(above.size(), -1);
    // The rest length is the distance as placed: at radius 1 that is 1.5 along rows and columns
    // and about 2.12 on diagonals.
    auto spring = [&](int32_t a, int32_t b) {
        if (springs && a >= 0)
            springs_.push_back({a, b,
                                b2Distance(particles_[size_t(a)].position, particles_[size_t(b)].position),
                                g->strength});
    };
    // Corners are stored relative to their centre, so the rest shape does not depend on where the
    // group was placed. A missing corner makes no triangle.
    auto triad = [&](int32_t a, int32_t b, int32_t c) {
        if (!elastic || a < 0 || b < 0 || c < 0) return;
        const b2Vec2 pa = particles_[size_t(a)].position, pb = particles_[size_t(b)].position,
                     pc = particles_[size_t(c)].position;
        const b2Vec2 centre = (1.0f / 3) * (pa + pb + pc);
        triads_.push_back({a, b, c, pa - centre, pb - centre, pc - centre, g->strength});
    };
    // The grid sits on multiples of the spacing in the shape's own frame, not on its edge: a lower
    // bound of -5 at spacing 1.5 starts at -6.
    const float x0 = std::floor(box.lowerBound.x / stride) * stride;
    for (float y = std::floor(box.lowerBound.y / stride) * stride; y < box.upperBound.y; y += stride) {
        size_t column = 0;
        for (float x = x0; x < box.upperBound.x && column < row.size(); x += stride, ++column) {
            // After the swap this array still holds indices from two rows back, so the entry is
            // cleared before the point is tested.
            row[column] = -1;
            const b2Vec2 local(x, y);
            if (!shape->TestPoint(identity, local)) continue;
            p.position = b2Mul(transform, local);
            // Rigid motion about the group's position: the linear velocity plus the spin acting on
            // the arm to the particle.
            p.velocity = g->linear_velocity + b2Cross(g->angular_velocity, p.position - g->position);
            const int32_t i = create_particle(p);
            // Reaching the maximum count ends the fill, but the group keeps the particles and
            // links made so far.
            if (i < 0) return g;
            ++g->count;
            row[column] = i;
            const int32_t left = column > 0 ? row[column - 1] : -1;
            const int32_t up_left = column > 0 ? above[column - 1] : -1;
            const int32_t up = above[column];
            const int32_t up_right = column + 1 < above.size() ? above[column + 1] : -1;
            spring(left, i);
            spring(up, i);
            spring(up_left, i);
            spring(up_right, i);
            // The cell's corners are up_left, up, i and left. With all four present it is split
            // along the diagonal from up_left to i. With one missing, the other three form a
            // single triangle; with two missing, triad refuses the negative index.
            if (up_left >= 0 && up >= 0 && left >= 0) {
                triad(up_left, up, i);
                triad(up_left, i, left);
            } else if (up_left < 0) {
                triad(up, i, left);
            } else if (up < 0) {
                triad(up_left, i, left);
            } else {
                triad(up_left, up, i);
            }
        }
        // Clears the unused columns as well, so the next row cannot link to stale indices.
        for (; column < row.size(); ++column) row[column] = -1;
        above.swap(row);
    }
    return g;
}

void PhysicsParticleSystem::join_groups(int32_t a, int32_t b) {
    ParticleGroup* ga = group(a);
    ParticleGroup* gb = group(b);
    // Joining a group to itself is refused, as the steps below would empty its only slot.
    if (stepping_ || ga == nullptr || gb == nullptr || ga == gb) return;
    // Keep each group's particles together: B's move to just after A's.
    reorder_.clear();
    remap_.assign(particles_.size(), -1);
    // An empty A (its range not yet refreshed) takes B's particles at the end.
    const size_t after_a = ga->count > 0 ? size_t(ga->first + ga->count) : particles_.size();
    // The loop runs one past the end so that B can still be inserted when A comes last. With A at
    // 0-1, single particles at 2-3 and B at 4-5, the new order is 0, 1, 4, 5, 2, 3, and remap_
    // becomes 0, 1, 4, 5, 2, 3.
    for (size_t i = 0; i <= particles_.size(); ++i) {
        if (i == after_a)
            for (size_t j = 0; j < particles_.size(); ++j)
                if (particles_[j].group == gb) {
                    remap_[j] = int32_t(reorder_.size());
                    reorder_.push_back(particles_[j]);
                }
        if (i < particles_.size() && particles_[i].group != gb) {
            remap_[i] = int32_t(reorder_.size());
            reorder_.push_back(particles_[i]);
        }
    }
    particles_.swap(reorder_);
    // Existing links must carry the new indices before make_links, which checks them to avoid
    // duplicates.
    remap_links();
    // The two groups are linked where they touch.
    make_links(
        [&](int32_t i, int32_t j) {
            // Both tests need the two groups still distinct, so B's particles change group only
            // after the links are made.
            const ParticleGroup* gi = particles_[size_t(i)].group;
            const ParticleGroup* gj = particles_[size_t(j)].group;
            return (gi == ga || gi == gb) && (gj == ga || gj == gb);
        },
        [&](int32_t i, int32_t j) { return particles_[size_t(i)].group != particles_[size_t(j)].group; });
    for (PhysicsParticle& p : particles_)
        if (p.group == gb) p.group = ga;
    slots_[size_t(b)] = nullptr;
    // With no slot and no particles left, B is dropped by refresh_groups even if it is flagged as
    // able to be empty. The pointer gb must not be used after that call.
    gb->slot = -1;
    refresh_groups();
}

void PhysicsParticleSystem::delete_group(int32_t slot) {
    ParticleGroup* g = group(slot);
    if (g == nullptr) return;
    // Relies on the group's range being current. The group itself stays until its particles are
    // removed and refresh_groups finds it empty.
    for (int32_t i = g->first; i < g->first + g->count; ++i) particles_[size_t(i)].flags |= kParticleZombie;
    slots_[size_t(slot)] = nullptr;
    g->slot = -1;
}

// The lowest empty slot is reused first. The slot returned is still null, so the caller must fill
// it before asking for another.
int32_t PhysicsParticleSystem::alloc_slot() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == nullptr) return int32_t(i);
    const size_t n = slots_.size();
    // Grows by about half, and always by at least one: 0, 1, 3, 6, 10.
    const size_t grown = (3 * n + 3) / 2;
    if (grown > size_t(kMaxSlots)) return -1;
    slots_.resize(grown, nullptr);
    return int32_t(n);
}

float PhysicsParticleSystem::particle_mass() const {
    const float stride = kStride * 2 * radius_;
    // Each particle stands for one fill cell, so a filled group weighs about its shape's area
    // times the density. Radius 1 and density 1 give 1.5 x 1.5 = 2.25.
    return density * stride * stride;
}

ParticleGroupStats PhysicsParticleSystem::group_stats(const ParticleGroup& g) const {
    ParticleGroupStats s;
    // An empty group returns zeros, which also avoids dividing by its count.
    if (g.count <= 0) return s;
    const float m = particle_mass();
    b2Vec2 centre(0, 0), velocity(0, 0);
    for (int32_t i = g.first; i < g.first + g.count; ++i) {
        centre += particles_[size_t(i)].position;
        velocity += particles_[size_t(i)].velocity;
    }
    // All particles weigh the same, so plain averages give the centre of mass and its velocity.
    // The second pass needs both finished.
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
    // Angular momentum over inertia. A lone particle sits on its own centre and has no inertia, so
    // its spin is 0.
    s.angular_velocity = s.inertia > 0 ? angular / s.inertia : 0;
    return s;
}

// ---- export

void PhysicsParticleSystem::write_data(IBuffer* buffer, uint32_t fields, int32_t first, int32_t end,
                                       float scale) const {
    const int32_t n = count();
    // An empty range (end equal to first) passes but writes nothing; first must still name an
    // existing particle.
    if (buffer == nullptr || first < 0 || first >= n || end < first || end > n) return;
    const int32_t start = buffer->m_position;
    // Dividing by the scale turns metres into pixels: at scale 0.1, 2 metres are written as 20.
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
        // Packed as alpha, red, green, blue from the top byte down, which is not the script's
        // order: opaque red comes out as 0xFFFF0000.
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
    // Listeners are called before anything moves, so the index they receive still finds the
    // particle.
    if (destruction_listener_ != nullptr)
        for (size_t i = 0; i < particles_.size(); ++i)
            if (dead(particles_[i]) && (particles_[i].flags & kParticleDestructionListener) != 0)
                destruction_listener_->say_goodbye(*this, int32_t(i));
    remap_.resize(particles_.size());
    int32_t next = 0;
    // With particles 1 and 3 of five marked, remap_ becomes 0, -1, 1, -1, 2.
    for (size_t i = 0; i < particles_.size(); ++i) remap_[i] = dead(particles_[i]) ? -1 : next++;
    // The survivors keep their order, which makes the numbering above correct and keeps each group
    // in one run.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
    remap_links();
    refresh_groups();
}

void PhysicsParticleSystem::remap_links() {
    // Rewrites the index in place and tells whether the particle still exists.
    const auto moved = [this](int32_t& i) { return (i = remap_[size_t(i)]) >= 0; };
    springs_.erase(std::remove_if(springs_.begin(), springs_.end(),
                                  [&](Spring& s) {
                                      const bool a = moved(s.a), b = moved(s.b);
                                      // A spring goes with either of its ends; its rest length and
                                      // strength are untouched by renumbering.
                                      return !(a && b);
                                  }),
                   springs_.end());
    triads_.erase(std::remove_if(triads_.begin(), triads_.end(),
                                 [&](Triad& t) {
                                     const bool a = moved(t.a), b = moved(t.b), c = moved(t.c);
                                     return !(a && b && c);
                                 }),
                  triads_.end());
    const auto gone = [](const auto& heard) { return heard.first < 0; };
    // Contacts of removed particles are dropped here with no end call to the listener.
    for (auto& t : heard_touches_) t.first = remap_[size_t(t.first)];
    heard_touches_.erase(std::remove_if(heard_touches_.begin(), heard_touches_.end(), gone),
                         heard_touches_.end());
    // Removal alone would keep the order, but join_groups can move particles past each other, so
    // the list is sorted again.
    std::sort(heard_touches_.begin(), heard_touches_.end());
    heard_pairs_.erase(std::remove_if(heard_pairs_.begin(), heard_pairs_.end(),
                                      [&](uint64_t& key) {
                                          int32_t a = int32_t(key >> 32), b = int32_t(key & 0xFFFFFFFFu);
                                          if (!moved(a) || !moved(b)) return true;
                                          // The key is rebuilt because a reorder can change which
                                          // index is lower: in the join example above, 3 and 4
                                          // become 5 and 2, stored as 2 and 5.
                                          key = particle_pair_key(a, b);
                                          return false;
                                      }),
                       heard_pairs_.end());
    std::sort(heard_pairs_.begin(), heard_pairs_.end());
}

void PhysicsParticleSystem::forget_fixture(const b2Fixture* fixture) {
    // Pointers are only compared, and erasing keeps the list sorted.
    heard_touches_.erase(std::remove_if(heard_touches_.begin(), heard_touches_.end(),
                                        [fixture](const auto& t) { return t.second == fixture; }),
                         heard_touches_.end());
}

void PhysicsParticleSystem::link_new() {
    bool any = false;
    for (PhysicsParticle& p : particles_) {
        // A flag the particle has lost is forgotten here, so gaining it again counts as new.
        p.linked_flags &= p.flags;
        any = any || (p.flags & ~p.linked_flags & kLinkFlags) != 0 || (p.flags & kParticleReactive) != 0;
    }
    // Skips building the grid when no particle has gained a link flag or is reactive.
    if (!any) return;
    auto marked = [this](int32_t i) {
        const PhysicsParticle& p = particles_[size_t(i)];
        return (p.flags & ~p.linked_flags & kLinkFlags) != 0 || (p.flags & kParticleReactive) != 0;
    };
    auto reactive = [this](int32_t i) { return (particles_[size_t(i)].flags & kParticleReactive) != 0; };
    make_links(
        [&](int32_t i, int32_t j) {
            // Two ungrouped particles both have a null group, so they count as the same group and
            // may link.
            return particles_[size_t(i)].group == particles_[size_t(j)].group || reactive(i) || reactive(j);
        },
        [&](int32_t i, int32_t j) { return marked(i) || marked(j); });
    for (PhysicsParticle& p : particles_) {
        // Must follow make_links, whose freshness test reads the old linked_flags and the reactive
        // bit.
        p.linked_flags = p.flags & kLinkFlags;
        p.flags &= ~uint32_t(kParticleReactive);
    }
}

// Sorts linkable particles into cells as wide as the reach, then joins each one to nearby
// particles of higher index, so a pair or triangle comes up once. The callers' tests narrow down
// which of them are made.
template <class Permitted, class Fresh>
void PhysicsParticleSystem::make_links(Permitted permitted, Fresh fresh) {
    // At radius 1 the reach is 2.2: just past the fill diagonal of about 2.12 and short of the 3
    // to the second neighbour in a row.
    const float reach = kLinkReach * 2 * radius_;
    if (!(reach > 0)) return;
    const float inverse = 1.0f / reach;
    // The linkable particles by grid cell of the reach.
    std::vector<std::pair<uint64_t, int32_t>> cells;
    auto cell = [inverse](float v) { return particle_grid_cell(v, inverse); };
    for (size_t i = 0; i < particles_.size(); ++i) {
        const PhysicsParticle& p = particles_[i];
        if (linkable(p) && p.position.IsValid())
            cells.emplace_back(particle_grid_key(cell(p.position.x), cell(p.position.y)), int32_t(i));
    }
    // Sorting by key and then index puts each cell in one run that lower_bound can find.
    std::sort(cells.begin(), cells.end());
    std::vector<uint64_t> pairs;
    // Only springs from before this call need listing, as the loop below meets each pair once.
    for (const Spring& s : springs_) pairs.push_back(particle_pair_key(s.a, s.b));
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::array<int32_t, 3>> triples;
    for (const Triad& t : triads_) {
        std::array<int32_t, 3> k{t.a, t.b, t.c};
        // Put in ascending order to match the i, j, m order of the search below.
        std::sort(k.begin(), k.end());
        triples.push_back(k);
    }
    std::sort(triples.begin(), triples.end());
    const float reach2 = reach * reach;
    auto near = [&](int32_t i, int32_t j) {
        return b2DistanceSquared(particles_[size_t(i)].position, particles_[size_t(j)].position) < reach2;
    };
    auto strength = [this](int32_t i) {
        const ParticleGroup* g = particles_[size_t(i)].group;
        return g != nullptr ? g->strength : 1.0f;
    };
    std::vector<int32_t> around;
    for (const auto& [k, i] : cells) {
        const b2Vec2 pi = particles_[size_t(i)].position;
        const int32_t cx = cell(pi.x), cy = cell(pi.y);
        around.clear();
        // A cell is as wide as the reach, so everything near enough lies in these nine. Cells are
        // clamped to a billion either way, which leaves room for the step of one without overflow.
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const uint64_t other = particle_grid_key(cx + dx, cy + dy);
                for (auto it =
                         std::lower_bound(cells.begin(), cells.end(), std::make_pair(other, int32_t(0)));
                     it != cells.end() && it->first == other; ++it)
                    if (it->second > i && near(i, it->second) && permitted(i, it->second))
                        around.push_back(it->second);
            }
        // Ascending order ensures i < j < m, which the search in triples depends on.
        std::sort(around.begin(), around.end());
        const uint32_t fi = particles_[size_t(i)].flags;
        for (size_t x = 0; x < around.size(); ++x) {
            const int32_t j = around[x];
            const uint32_t fj = particles_[size_t(j)].flags;
            // One end with a spring or barrier flag is enough, and the spring takes the weaker of
            // the two strengths.
            if (((fi | fj) & kPairFlags) != 0 && fresh(i, j) &&
                !std::binary_search(pairs.begin(), pairs.end(), particle_pair_key(i, j)))
                springs_.push_back({i, j, b2Distance(pi, particles_[size_t(j)].position),
                                    std::min(strength(i), strength(j))});
            // Both j and m are near i, so only the side between them is left to check. Unlike the
            // shape fill, a full square of elastic particles can give all four of its triangles
            // here.
            for (size_t y = x + 1; y < around.size(); ++y) {
                const int32_t m = around[y];
                const uint32_t fm = particles_[size_t(m)].flags;
                if (((fi | fj | fm) & kParticleElastic) == 0 || !near(j, m) || !permitted(j, m) ||
                    !(fresh(i, j) || fresh(i, m) || fresh(j, m)) ||
                    std::binary_search(triples.begin(), triples.end(), std::array<int32_t, 3>{i, j, m}))
                    continue;
                // The cross product is twice the area. At radius 1 the limit is about 0.048: a
                // fill triangle has 2.25 and passes, while three particles in a line have 0 and
                // are skipped.
                const b2Vec2 pj = particles_[size_t(j)].position, pm = particles_[size_t(m)].position;
                // A triangle with next to no area holds no shape.
                if (!(std::fabs(b2Cross(pj - pi, pm - pi)) > 0.01f * reach2)) continue;
                const b2Vec2 centre = (1.0f / 3) * (pi + pj + pm);
                triads_.push_back({i, j, m, pi - centre, pj - centre, pm - centre,
                                   std::min(strength(i), std::min(strength(j), strength(m)))});
            }
        }
    }
}

void PhysicsParticleSystem::dissolve_groups() {
    bool dissolved = false;
    for (auto& g : groups_) {
        g->group_flags &= ~kGroupNeedsUpdateDepth;
        if ((g->group_flags & kGroupWillBeDestroyed) == 0) continue;
        // Searches the whole array rather than the group's range, so it does not depend on first
        // and count.
        for (PhysicsParticle& p : particles_)
            if (p.group == g.get()) p.group = nullptr;
        if (g->slot >= 0) slots_[size_t(g->slot)] = nullptr;
        g->slot = -1;
        // Clearing the flags and the slot leaves nothing to keep the emptied group, so
        // refresh_groups drops it.
        g->group_flags = 0;
        dissolved = true;
    }
    // Runs after the loop because it erases from groups_, which the loop is walking.
    if (dissolved) refresh_groups();
}

// Each group's range from its particles; a group left without particles is dropped and its slot
// emptied (unless it can be empty), so no slot names a group that is gone.
void PhysicsParticleSystem::refresh_groups() {
    for (auto& g : groups_) g->count = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleGroup* g = particles_[i].group;
        if (g == nullptr) continue;
        // A zero count marks the first particle met. The range is right only if the rest of the
        // group follows without a gap; an empty group that is kept retains its old first.
        if (g->count == 0) g->first = int32_t(i);
        ++g->count;
    }
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [this](const std::unique_ptr<ParticleGroup>& g) {
                                     if (!particle_group_goes(*g)) return false;
                                     // The slot is emptied before the listener is called, and the
                                     // group is still alive during that call.
                                     if (g->slot >= 0) slots_[size_t(g->slot)] = nullptr;
                                     g->slot = -1;
                                     if (destruction_listener_ != nullptr)
                                         destruction_listener_->say_goodbye(*g);
                                     return true;
                                 }),
                  groups_.end());
}
