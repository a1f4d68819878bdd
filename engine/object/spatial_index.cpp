// Upkeep of the spatial index: the moved and dirty-box lists and the tree entries of instances.

#include "engine/object/spatial_index.h"

#include <algorithm>
#include <memory>

#include "engine/object/instance.h"
#include "engine/object/instance_geometry.h"
#include "engine/object/object.h"
#include "engine/object/object_state.h"
#include "engine/object/room_in_play.h"
#include "engine/object/rtree.h"

namespace {

InstanceLink& head_of(bool dirty) {
    return dirty ? g_object.spatial.dirty_head : g_object.spatial.moved_head;
}

void ensure_head(InstanceLink& head) {
    // A null next marks a head not used yet. Linked to itself it is an empty ring, so linking and
    // unlinking need no null tests for neighbours.
    if (head.next == nullptr) head.next = head.prev = &head;
}

void link_at_head(InstanceLink& head, InstanceLink& link) {
    ensure_head(head);
    // A link already in this ring is taken out first, so an instance is listed once and moves to
    // the front. This comes before head.next is read below, since the link may itself be the first
    // one.
    if (link.owner == &head) {
        link.prev->next = link.next;
        link.next->prev = link.prev;
    }
    link.next = head.next;
    link.prev = &head;
    head.next->prev = &link;
    head.next = &link;
    link.owner = &head;
}

void unlink(InstanceLink& link) {
    // Unlinking a link that is on no list does nothing, so callers need not test for membership.
    if (link.owner == nullptr) return;
    link.prev->next = link.next;
    link.next->prev = link.prev;
    link.next = link.prev = nullptr;
    link.owner = nullptr;
}

// A box may come with its sides swapped: left 30 and right 10 become 10 and 30.
RTreeRect normalised(SpriteBox b) {
    return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
            std::max(b.top, b.bottom)};
}

RTreeRect current_box(const CInstance* i) {
    return normalised({i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom});
}

bool collisions_on(const CInstance* i) {
    // An instance without an object counts as having collisions on.
    return i->object == nullptr || (i->object->flags & OBJECT_COLLISIONS_ENABLED) != 0;
}

RTree& tree() {
    if (!g_object.spatial.tree) g_object.spatial.tree = std::make_unique<RTree>();
    return *g_object.spatial.tree;
}

// Removes the entry under the box, else under the root's cover.
void remove_entry(CInstance* i, RTreeRect box) {
    // A removal makes no tree when there is none.
    if (!g_object.spatial.tree) return;
    if (!g_object.spatial.tree->remove(box, i))
        g_object.spatial.tree->remove(g_object.spatial.tree->cover(), i);
}

}  // namespace

RTree* rtree_get() {
    return g_object.spatial.tree.get();
}

void instance_bbox_changed(CInstance* instance) {
    if (!spatial_collisions_enabled()) return;
    link_at_head(g_object.spatial.dirty_head, instance->dirty_link());
    rtree_mark_moved(instance);
}

void rtree_mark_moved(CInstance* instance) {
    if (!spatial_collisions_enabled()) return;
    link_at_head(g_object.spatial.moved_head, instance->moved_link());
}

void rtree_flush_dirty() {
    if (!spatial_collisions_enabled()) return;
    ensure_head(g_object.spatial.dirty_head);
    while (g_object.spatial.dirty_head.next != &g_object.spatial.dirty_head) {
        InstanceLink* link = g_object.spatial.dirty_head.next;
        CInstance* i = link->instance;
        // The link leaves before the test, so marked and deactivated instances are dropped from
        // the list too, and each round shortens it. An instance linked during a recompute is met
        // in a later round.
        unlink(*link);
        if (!i->marked() && !i->deactivated()) Compute_BoundingBox(i, true);
    }
}

void rtree_add_instance(CInstance* instance) {
    if (!spatial_collisions_enabled()) return;
    // Called for its effect: the tree exists before the box is computed.
    tree();
    Compute_BoundingBox(instance, true);
    rtree_mark_moved(instance);
}

void rtree_update_instance(CInstance* instance, SpriteBox old_box) {
    if (!spatial_collisions_enabled() || instance->marked() || instance->deactivated() ||
        !collisions_on(instance))
        return;
    RTree& t = tree();
    // The entry is looked for under the old box because the instance already holds its new one.
    remove_entry(instance, normalised(old_box));
    t.insert(current_box(instance), instance);
}

void rtree_remove_instance(CInstance* instance) {
    // There is no test of the mode here: the entry and both links go even while it is off.
    if (g_object.spatial.tree) remove_entry(instance, current_box(instance));
    for (bool dirty : {false, true})
        if (InstanceLink* link = instance->made_link(dirty)) unlink(*link);
}

void rtree_rebuild() {
    // Replaced before the room test, so that without a room in play the result is an empty tree
    // rather than null.
    g_object.spatial.tree = std::make_unique<RTree>();
    if (g_object.room_in_play == nullptr) return;
    for (CInstance* i : g_object.room_in_play->active) {
        if (i->marked() || i->deactivated() || !collisions_on(i)) continue;
        if (i->bbox_dirty())
            Compute_BoundingBox(i, true);
        else
            g_object.spatial.tree->insert(current_box(i), i);
    }
}

void rtree_drop() {
    // Both lists keep their instances, unlike in spatial_index_reset.
    g_object.spatial.tree.reset();
}

void spatial_index_reset() {
    g_object.spatial.tree.reset();
    for (bool dirty : {false, true}) {
        InstanceLink& head = head_of(dirty);
        // Needed before the loop, which would otherwise follow the null next of a head not used
        // yet.
        ensure_head(head);
        while (head.next != &head) unlink(*head.next);
    }
}

CInstance* moved_list_head() {
    ensure_head(g_object.spatial.moved_head);
    return g_object.spatial.moved_head.next != &g_object.spatial.moved_head
               ? g_object.spatial.moved_head.next->instance
               : nullptr;
}

CInstance* moved_list_next(const CInstance* instance) {
    const InstanceLink* link = instance->made_moved_link();
    const InstanceLink* next = link != nullptr ? link->next : nullptr;
    // Null comes back for an instance with no link made, for one not on the list (unlinking clears
    // next), and for the last one, whose next is the head.
    return next != nullptr && next != &g_object.spatial.moved_head ? next->instance : nullptr;
}

void instance_list_leave(CInstance* instance, bool dirty) {
    if (InstanceLink* link = instance->made_link(dirty)) unlink(*link);
}
