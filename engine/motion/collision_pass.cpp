#include "engine/motion/collision_pass.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/event/collision_pair.h"
#include "engine/event/event_dispatch.h"
#include "engine/motion/motion_state.h"
#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/instance_store.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/room_in_play.h"
#include "engine/object/rtree.h"
#include "engine/object/spatial_index.h"
#include "engine/sprite/sprite.h"

namespace {

void put_back(CInstance* i) {
    i->set_position(i->xprevious(), i->yprevious());
    i->set_path_place({i->path_positionprevious(), i->path_positionprevious()});
}

void step_again(CInstance* i) {
    i->set_position(float(double(i->x()) + double(i->hspeed())), float(double(i->y()) + double(i->vspeed())));
}

// Self's collision event with other: by the handler resolved for their objects while it stands
// for both (null: none resolved), else looked up.
void perform_collision(CInstance* self, CInstance* other, const ResolvedEvent* resolved) {
    if (resolved == nullptr || other->object_index != resolved->subtype) {
        perform_event_on_instance(self, other, EV_COLLISION, other->object_index);
        return;
    }
    perform_resolved_on_instance(*resolved, self, other);
}

// The collision of two instances: both events, and for a solid one the places put back and moved
// again.
void collide_resolved(CInstance* i, CInstance* j, const ResolvedEvent* i_meets_j,
                      const ResolvedEvent* j_meets_i) {
    if (i->solid || j->solid) {
        put_back(i);
        put_back(j);
    }
    // An instance destroyed earlier in the pass (by an event of this pair or of one before it)
    // takes no further collision event.
    if (!i->marked()) perform_collision(i, j, i_meets_j);
    if (!j->marked()) perform_collision(j, i, j_meets_i);
    if (i->solid || j->solid) {
        i->path_step();
        j->path_step();
        step_again(i);
        step_again(j);
        if (Collision_Instance(i, j, true)) {
            put_back(i);
            put_back(j);
        }
    }
}

bool has_collision_event(const CInstance* a, const CInstance* b) {
    int32_t found_in = 0;
    return find_event_for_perform(a->object_index, EV_COLLISION, b->object_index, &found_in) != nullptr;
}

// The place of the first instance from n on that is visible (due in the snapshot's pass) and may
// meet the other that the miss test last answered true for: those before it take no handler, so
// nothing changes while they are passed over. A sure miss is passed over whether it is visible or
// not, so the miss test comes first: it only reads the instance, which stays in memory while it is
// marked.
[[gnu::always_inline]] inline size_t past_sure_misses(std::span<const uint32_t> list, const PoolPlaces& pool,
                                                      size_t n, uint64_t snapshot, const BoxMissTest& miss) {
    for (; n < list.size(); ++n) {
        const frame_fields::Row fields(pool.row(list[n]));
        if (!miss.moved_and_surely_misses_again(fields) && fields.due_in(snapshot)) break;
    }
    return n;
}

// Collision events of one pair of objects: each instance's handler for the other's object,
// resolved at the pair's first collision in the pass and looked up again for instances whose
// objects changed since.
class PairHandlers {
public:
    PairHandlers(int32_t a, int32_t b) : a_(a), b_(b) {}
    void collide(CInstance* i, CInstance* j) {
        if (!resolved_) {
            a_meets_b_ = resolve_event(a_, EV_COLLISION, b_);
            b_meets_a_ = resolve_event(b_, EV_COLLISION, a_);
            resolved_ = true;
        }
        collide_resolved(i, j, &a_meets_b_, &b_meets_a_);
    }

private:
    int32_t a_, b_;
    bool resolved_ = false;
    ResolvedEvent a_meets_b_{}, b_meets_a_{};
};

void pair_list_pass() {
    // Indices: a handler may build the pair list again.
    const std::vector<CollisionPair>& pairs = collision_pairs();
    for (size_t p = 0; p < pairs.size(); ++p) {
        const CollisionPair& pair = pairs[p];
        const InstancePlaces& as = InstanceStore::of_object(pair.object_a);
        // No handler runs for the rest of the object's pairs either.
        if (as.empty()) {
            p = pair.group_end - 1;
            continue;
        }
        const InstancePlaces& bs = InstanceStore::of_object(pair.object_b);
        const uint64_t snapshot = object_begin_pass();
        if (bs.empty()) continue;
        PairHandlers handlers(pair.a, pair.b);
        BoxMissTest as_miss, bs_miss;
        // The other list's one instance while it is visible, its box computed as the first pair
        // would compute it; only a handler can change it (its sprite, place or visibility, or the
        // list), so it is found again after each handler run.
        CInstance* lone_other = nullptr;
        bool lone_other_known = false;
        // Indices, not iterators: events may add instances to the lists, which are looked at again
        // after each handler run (only a handler changes them).
        const PoolPlaces pool;
        std::span<const uint32_t> a_list = as.place_span();
        std::span<const uint32_t> b_list = bs.place_span();
        for (size_t n = 0; n < a_list.size(); ++n) {
            CInstance* i = pool.instance(a_list[n]);
            const frame_fields::Row fields(pool.row(a_list[n]));
            if (!fields.due_in(snapshot)) continue;
            if (!lone_other_known) {
                lone_other_known = true;
                CInstance* const only = b_list.size() == 1 ? pool.instance(b_list[0]) : nullptr;
                lone_other = only != nullptr && only->due_in(snapshot) ? only : nullptr;
                if (lone_other != nullptr) instance_refresh_bbox(lone_other);
            }
            // The common case, moved instances far from a lone other, without the inner walk.
            if (lone_other != nullptr && fields.flags().box_dirty && as_miss.surely_misses(i, lone_other)) {
                n = past_sure_misses(a_list, pool, n + 1, snapshot, as_miss) - 1;
                continue;
            }
            for (size_t m = 0; m < b_list.size(); ++m) {
                CInstance* j = pool.instance(b_list[m]);
                if (!j->due_in(snapshot)) continue;
                // A box still to be computed is computed only when it may meet the other one.
                if (i->bbox_dirty()) {
                    instance_refresh_bbox(j);
                    if (as_miss.surely_misses(i, j)) continue;
                    instance_refresh_bbox(i);
                } else if (j->bbox_dirty()) {
                    // Moved instances far from i, which none of them changes.
                    if (bs_miss.surely_misses(j, i)) {
                        m = past_sure_misses(b_list, pool, m + 1, snapshot, bs_miss) - 1;
                        continue;
                    }
                    instance_refresh_bbox(j);
                }
                // The box test of Collision_Instance, ahead of the call.
                if (j->bbox_left > i->bbox_right || i->bbox_left > j->bbox_right ||
                    j->bbox_top > i->bbox_bottom || i->bbox_top > j->bbox_bottom)
                    continue;
                if (Collision_Instance(i, j, true)) {
                    handlers.collide(i, j);
                    // Its handlers may have changed a sprite, a place or a list.
                    a_list = as.place_span();
                    b_list = bs.place_span();
                    as_miss.forget();
                    bs_miss.forget();
                    lone_other_known = false;
                    instance_refresh_bbox(i);
                }
            }
        }
    }
}

bool pair_callback(CInstance* hit, void* context) {
    CInstance* searcher = static_cast<CInstance*>(context);
    if (hit == searcher || hit->collision_round() == g_motion.collisions.pass) return true;
    if (has_collision_event(searcher, hit) || has_collision_event(hit, searcher))
        g_motion.collisions.pairs.push_back({searcher, hit});
    return true;
}

void spatial_pass() {
    g_motion.collisions.pairs.clear();
    g_motion.collisions.animated_masks.clear();
    if (RTree* tree = rtree_get()) {
        rtree_flush_dirty();
        for (CInstance* i = moved_list_head(); i != nullptr;) {
            CInstance* next = moved_list_next(i);
            if (i->marked() || i->deactivated()) {
                instance_list_leave(i, false);
                i = next;
                continue;
            }
            const RTreeRect box{std::min(i->bbox_left, i->bbox_right), std::min(i->bbox_top, i->bbox_bottom),
                                std::max(i->bbox_left, i->bbox_right), std::max(i->bbox_top, i->bbox_bottom)};
            tree->search_rect(box, pair_callback, i);
            instance_list_leave(i, false);
            const CSprite* mask = instance_mask_sprite(i);
            if (i->precise && mask != nullptr && mask->frame_count > 1)
                g_motion.collisions.animated_masks.push_back(i);
            i->set_collision_round(g_motion.collisions.pass);
            i = next;
        }
    }
    ++g_motion.collisions.pass;
    while (CInstance* i = moved_list_head()) instance_list_leave(i, false);
    for (CInstance* i : g_motion.collisions.animated_masks) rtree_mark_moved(i);
    for (size_t n = 0; n < g_motion.collisions.pairs.size(); ++n) {
        const FoundPair pair = g_motion.collisions.pairs[n];
        if (Collision_Instance(pair.searcher, pair.hit, true) && !pair.searcher->deactivated() &&
            !pair.hit->deactivated()) {
            rtree_mark_moved(pair.hit);
            handle_collision_pair(pair.searcher, pair.hit);
        }
    }
}

}  // namespace

int collision_pass_number() {
    return g_motion.collisions.pass;
}

void handle_collision_pair(CInstance* i, CInstance* j) {
    collide_resolved(i, j, nullptr, nullptr);
}

void HandleCollision() {
    if (spatial_collisions_enabled())
        spatial_pass();
    else
        pair_list_pass();
}
