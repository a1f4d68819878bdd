/*
 * Answers which instance lies at a point, in a shape, nearest or furthest, or under self placed
 * elsewhere. Two routes lead there: a walk of the instance lists, or a search of the spatial index
 * followed by an exact test on its hits. choose_rtree_query picks the route for rectangles, lines
 * and placing against a target; points, ellipses, distances and counts walk the lists. Collision
 * searches stop at the first instance accepted, so among several candidates the order of the walk
 * decides. The index route flushes pending changes first, and the placing tests move self and put
 * it back.
 */
#include "engine/motion/instance_queries.h"

#include <cfloat>
#include <cmath>

#include "engine/code/consoles.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"
#include "engine/object/rtree.h"
#include "engine/object/spatial_index.h"

namespace {

// Calls test on the visible instances of the target in walking order until it answers true;
// answers that instance.
template <class Test>
CInstance* first_of_target(int32_t target, Test&& test) {
    if (target == TARGET_ALL) {
        if (room_in_play() == nullptr) return nullptr;
        for (CInstance* i : room_in_play()->active)
            if (i->is_live() && test(i)) return i;
        return nullptr;
    }
    // An id names one instance at most, so it is looked up directly and the test runs on it alone.
    if (target >= 100000) {
        CInstance* i = InstanceStore::find(target);
        return i != nullptr && i->is_live() && test(i) ? i : nullptr;
    }
    const CObject* object = object_find_by_index(target);
    if (object == nullptr) return nullptr;
    for (CInstance* i : InstanceStore::of_object_tree(object))
        if (i->is_live() && test(i)) return i;
    return nullptr;
}

// Searches the index under the rectangle; the first hit the callback accepts.
template <class Accept>
CInstance* first_in_index(const RTreeRect& rect, Accept&& accept) {
    RTree* tree = rtree_get();
    if (tree == nullptr) return nullptr;
    // The search takes a plain callback and a void pointer, so the callback cannot capture; the
    // accept test and the answer travel in this struct instead.
    struct Context {
        Accept* accept;
        CInstance* found;
    } context{&accept, nullptr};
    tree->search_rect(
        rect,
        [](CInstance* hit, void* c) {
            Context* ctx = static_cast<Context*>(c);
            // True keeps the search going and false ends it, so a rejected hit moves on to the
            // next one.
            if (!(*ctx->accept)(hit)) return true;
            ctx->found = hit;
            return false;
        },
        &context);
    return context.found;
}

// The corners may come in any order: (50.9, 8) and (10.2, 30) give {10, 8, 50, 30}. The whole
// numbers only pick candidates; the shape test still gets the caller's floats.
RTreeRect query_rect(float x1, float y1, float x2, float y2) {
    return {real_truncate_int32(std::fmin(x1, x2)), real_truncate_int32(std::fmin(y1, y2)),
            real_truncate_int32(std::fmax(x1, x2)), real_truncate_int32(std::fmax(y1, y2))};
}

RTreeRect box_rect(const CInstance* i) {
    return {std::min(i->bbox_left, i->bbox_right), std::min(i->bbox_top, i->bbox_bottom),
            std::max(i->bbox_left, i->bbox_right), std::max(i->bbox_top, i->bbox_bottom)};
}

// The shape queries: the index when choose_rtree_query says so, else the lists.
template <class Shape>
CInstance* find_by_shape(CInstance* self, int32_t target, bool not_self, const RTreeRect& rect,
                         Shape&& shape) {
    // Self is the only instance its id could find, so leaving self out leaves nothing to search.
    if (not_self && self != nullptr && target == self->id) return nullptr;
    const auto accept = [&](CInstance* i) { return !(not_self && i == self) && shape(i); };
    const int32_t how = choose_rtree_query(target);
    if (how == -1) return nullptr;
    if (how == 1) {
        // Moves and changes still waiting must reach the index before the search, or it would work
        // on old boxes.
        rtree_flush_dirty();
        return first_in_index(rect,
                              [&](CInstance* hit) { return rtree_hit_matches(hit, target) && accept(hit); });
    }
    return first_of_target(target, accept);
}

// Self moved to (x, y) for the test, then back.
template <class Test>
auto with_self_at(CInstance* self, float x, float y, Test&& test) {
    // The result is taken before the restore because the test has to run while self stands at (x,
    // y). An early return inside a test leaves only that test, so the restore still runs.
    const float old_x = self->x(), old_y = self->y();
    self->set_position(x, y);
    auto result = test();
    self->set_position(old_x, old_y);
    return result;
}

// Whether self at its current place collides with another visible instance (solid only when
// solid_only).
CInstance* first_colliding(CInstance* self, bool solid_only) {
    const auto hit = [&](CInstance* i) {
        return (!solid_only || i->solid) && Collision_Instance(i, self, true);
    };
    if (spatial_collisions_enabled()) {
        rtree_flush_dirty();
        // The search rectangle is self's own box, which must belong to the tested place and not to
        // the one self came from.
        if (self->bbox_dirty()) Compute_BoundingBox(self, false);
        return first_in_index(box_rect(self), [&](CInstance* i) {
            // The index can return entries of another kind, so the kind is checked before the
            // collision test.
            return i != self && i->kind == 1 && i->is_live() && i->id != self->id && hit(i);
        });
    }
    return first_of_target(TARGET_ALL, [&](CInstance* i) { return i != self && hit(i); });
}

}  // namespace

// An id goes to the lists because first_of_target finds it without walking. With spatial
// collisions off the answer is 2 even for an unknown object; the walk then finds nothing itself.
int32_t choose_rtree_query(int32_t target) {
    if (!spatial_collisions_enabled() || target >= 100000) return 2;
    if (target == TARGET_ALL) return 1;
    const CObject* object = object_find_by_index(target);
    if (object == nullptr) return -1;
    const RTree* tree = rtree_get();
    const int32_t level = tree != nullptr ? tree->root_level() : 0;
    // An object with fewer instances than the tree has levels is cheaper to walk: with a root
    // level of 3, two instances give 2 and three give 1.
    return int32_t(InstanceStore::of_object_tree(object).size()) < level ? 2 : 1;
}

bool rtree_hit_matches(CInstance* hit, int32_t target) {
    if (hit == nullptr || !hit->is_live() || hit->kind != 1) return false;
    if (target == TARGET_ALL) return true;
    if (target >= 100000) return hit->id == target;
    if (target < 0) {
        DebugConsole.Output("not sure if this should happen\n");
        return false;
    }
    // Descendants count too: a hit of object 7 whose ancestor is object 5 matches target 5.
    return hit->object_index == target || (hit->object != nullptr && hit->object->has_ancestor(target));
}

CInstance* find_instance_at_point(CInstance* self, float x, float y, int32_t target, bool precise,
                                  bool not_self) {
    if (not_self && self != nullptr && target == self->id) return nullptr;
    return first_of_target(
        target, [&](CInstance* i) { return !(not_self && i == self) && i->collision_point(x, y, precise); });
}

CInstance* find_instance_in_rectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool not_self) {
    return find_by_shape(self, target, not_self, query_rect(x1, y1, x2, y2),
                         [&](CInstance* i) { return i->collision_rectangle(x1, y1, x2, y2, precise); });
}

CInstance* find_instance_in_ellipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool not_self) {
    if (not_self && self != nullptr && target == self->id) return nullptr;
    return first_of_target(target, [&](CInstance* i) {
        return !(not_self && i == self) && i->collision_ellipse(x1, y1, x2, y2, precise);
    });
}

CInstance* find_instance_on_line(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                 bool precise, bool not_self) {
    return find_by_shape(self, target, not_self, query_rect(x1, y1, x2, y2),
                         [&](CInstance* i) { return i->collision_line(x1, y1, x2, y2, precise); });
}

CInstance* find_instance_at_position(float x, float y, int32_t target) {
    // No self is passed and nothing is excluded, so an instance asking about its own place can
    // find itself.
    return find_instance_at_point(nullptr, x, y, target, true, false);
}

bool point_has_instance(float x, float y, int32_t target) {
    return find_instance_at_position(x, y, target) != nullptr;
}

namespace {

// Compares squared distances, which order the same way without a root: from (0, 0), instances at
// (3, 4) and (6, 0) score 25 and 36. Ids are refused, giving null.
CInstance* find_by_distance(float x, float y, int32_t target, bool nearest) {
    if (target >= 100000) return nullptr;
    CInstance* best = nullptr;
    // Starting at -1 lets even an instance at distance 0 become the furthest.
    float best_distance = nearest ? FLT_MAX : -1.0f;
    first_of_target(target, [&](CInstance* i) {
        const float dx = x - i->x(), dy = y - i->y();
        const float d = dx * dx + dy * dy;
        // The comparison is strict, so of two equally distant instances the one walked first
        // stays.
        if (nearest ? d < best_distance : d > best_distance) {
            best_distance = d;
            best = i;
        }
        // Refusing each instance makes first_of_target visit them all; its own answer is not used.
        return false;
    });
    return best;
}

}  // namespace

CInstance* find_nearest_instance(float x, float y, int32_t target) {
    return find_by_distance(x, y, target, true);
}

CInstance* find_furthest_instance(float x, float y, int32_t target) {
    return find_by_distance(x, y, target, false);
}

int32_t count_instances(int32_t target) {
    if (target >= 100000) {
        const CInstance* i = InstanceStore::find(target);
        return i != nullptr && i->is_live() ? 1 : 0;
    }
    int32_t n = 0;
    first_of_target(target, [&n](CInstance*) {
        ++n;
        return false;
    });
    // Instances in the list of object changes that already carry the target's index are added.
    // Here the index must be equal; descendants do not count.
    if (target >= 0)
        for (const CInstance* i : InstanceStore::object_changes())
            if (i->object_index == target && i->is_live()) ++n;
    return n;
}

CInstance* find_instance_placed(CInstance* self, float x, float y, int32_t target) {
    return with_self_at(self, x, y, [&]() -> CInstance* {
        if (spatial_collisions_enabled()) {
            const int32_t how = choose_rtree_query(target);
            if (how == -1) return nullptr;
            if (how == 1) {
                rtree_flush_dirty();
                if (self->bbox_dirty()) Compute_BoundingBox(self, false);
                return first_in_index(box_rect(self), [&](CInstance* hit) {
                    return rtree_hit_matches(hit, target) && Collision_Instance(hit, self, true);
                });
            }
        }
        return first_of_target(target, [&](CInstance* i) { return Collision_Instance(i, self, true); });
    });
}

// Any live instance in the way makes the place not empty, while place_free_at minds solid ones
// only.
bool place_empty_at(CInstance* self, float x, float y) {
    return with_self_at(self, x, y, [&] { return first_colliding(self, false) == nullptr; });
}

bool place_free_at(CInstance* self, float x, float y) {
    return with_self_at(self, x, y, [&] { return first_colliding(self, true) == nullptr; });
}

bool place_meeting_at(CInstance* self, int32_t target, float x, float y) {
    return find_instance_placed(self, x, y, target) != nullptr;
}
