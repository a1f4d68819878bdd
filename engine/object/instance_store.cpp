/*
 * Records which instances exist and on which lists they are. Ids map to pool places, handles are
 * checked against a generation kept for each place, room lists are linked through the instances,
 * and objects have lists of their own instances and of their descendants' too. Changes of object,
 * activations and depth changes are queued first and brought into the lists by the apply
 * functions. The with_iterator functions walk a target's instances, looking in the queues after
 * the object's list so that waiting instances are found as well. The tables and queues they share
 * are in g_object.store.
 */
#include "engine/object/instance_store.h"

#include <algorithm>

#include "engine/base/hot_counters.h"
#include "engine/base/slot_map.h"
#include "engine/object/frame_fields.h"
#include "engine/object/instance_id_map.h"
#include "engine/object/object.h"
#include "engine/object/object_counters.h"
#include "engine/object/object_state.h"
#include "engine/object/object_table.h"
#include "engine/object/room_in_play.h"

namespace {

// Each table made on its first use; the look-up of one made stays inline.
[[gnu::noinline]] InstanceIdMap& made_id_map() {
    return *(g_object.store.ids = new InstanceIdMap());
}
[[gnu::always_inline]] inline InstanceIdMap& id_map() {
    InstanceIdMap* ids = g_object.store.ids;
    return ids != nullptr ? *ids : made_id_map();
}

[[gnu::noinline]] HandleSlots& made_handle_slots() {
    return *(g_object.store.handle_slots = new HandleSlots);
}
[[gnu::always_inline]] inline HandleSlots& handle_slots() {
    HandleSlots* slots = g_object.store.handle_slots;
    return slots != nullptr ? *slots : made_handle_slots();
}

// Room for a generation at every place up to the one given, each new one 0.
[[gnu::noinline]] void generations_growing(HandleSlots& t, uint32_t place) {
    // To be called with a place past the end: a smaller one would cut off generations that handles
    // are still checked against.
    t.generations.resize(size_t(place) + 1);
}

// More queued object changes than this are applied with one pass over each object's lists.
constexpr size_t kManyChanges = 250;

// Takes every entry of the instance off the queue.
[[gnu::noinline]] void erase_from_queue(std::vector<CInstance*>& queue, const CInstance* instance) {
    std::erase(queue, instance);
}

bool is_object_or_descendant(const CInstance* i, const CObject* object) {
    return i->object == object || (i->object != nullptr && i->object->has_ancestor(object->index));
}

// Moves on to the first position of the iterator's state or the states after it that holds an
// instance.
void settle(TargetIterator* it) {
    // A state that runs out hands over to the next one and the loop tests again. With 3 instances
    // on the object's list and position 3, the walk moves to position 0 of the queued object
    // changes, then to the activations, then to the deactivated instances when asked for.
    for (;;) {
        switch (it->state) {
            case TargetIterator::kDone:
            case TargetIterator::kSingle:
            case TargetIterator::kAll:
                return;
            case TargetIterator::kObjectList:
                // The size is read anew at each step, so an instance appended to the list during
                // the walk is still reached.
                if (it->position < InstanceStore::of_object_tree(it->object).size()) return;
                it->state = TargetIterator::kObjectChanges;
                it->position = 0;
                break;
            case TargetIterator::kObjectChanges:
            case TargetIterator::kActivations: {
                const std::vector<CInstance*>& list = it->state == TargetIterator::kObjectChanges
                                                          ? g_object.store.object_changes
                                                          : g_object.store.activations;
                // Queued instances are matched on their exact object index, so one of a descendant
                // object is passed over here, unlike in the object's tree list.
                while (it->position < list.size() && list[it->position]->object_index != it->target)
                    ++it->position;
                if (it->position < list.size()) return;
                it->position = 0;
                if (it->state == TargetIterator::kObjectChanges) {
                    it->state = TargetIterator::kActivations;
                } else if (it->include_deactivated && g_object.room_in_play != nullptr) {
                    it->state = TargetIterator::kDeactivated;
                    it->cursor = g_object.room_in_play->deactivated.first();
                } else {
                    it->state = TargetIterator::kDone;
                }
                break;
            }
            case TargetIterator::kDeactivated:
                // The room's deactivated list mixes objects, so each entry's ancestry is tested.
                while (it->cursor != nullptr && !is_object_or_descendant(it->cursor, it->object))
                    it->cursor = InstanceList::next(it->cursor);
                if (it->cursor == nullptr) it->state = TargetIterator::kDone;
                return;
        }
    }
}

// An instance put on a list that the update pass may walk next, with a time line running or a path
// followed: the pass tells again whether any instance has one.
void note_time_line_or_path(const CInstance* instance) {
    if (instance->timeline_running()) object_note_timeline_started();
    if (instance->path_index() >= 0) object_note_path_followed();
}

}  // namespace

void InstanceList::insert_by_depth(CInstance* instance) {
    note_time_line_or_path(instance);
    ++count_;
    // The number comes from one counter shared by the lists, so a version noted earlier tells
    // whether this list has changed since.
    version_ = ++g_object.store.list_versions;
    const float depth = instance->depth();
    // The depth is kept as it was on insertion. The search compares these kept depths, so the list
    // stays in order while an instance's own depth has changed and waits in the queue.
    instance->set_list_depth(depth);
    // The list runs from the smallest depth at the head to the largest at the tail. Searching back
    // from the tail stops at the first equal or smaller depth: 10 put into 0, 10, 20 goes after
    // the 10 already there.
    CInstance* after = tail_;
    while (after != nullptr && after->list_depth() > depth) after = prev(after);
    CInstance* const before = after != nullptr ? next(after) : head_;
    set_prev(instance, after);
    set_next(instance, before);
    if (before != nullptr)
        set_prev(before, instance);
    else
        tail_ = instance;
    if (after != nullptr)
        set_next(after, instance);
    else
        head_ = instance;
}

// Goes to the tail whatever the depth, and stores no list depth, unlike insert_by_depth.
void InstanceList::append(CInstance* instance) {
    note_time_line_or_path(instance);
    set_prev(instance, tail_);
    set_next(instance, nullptr);
    if (tail_ != nullptr)
        set_next(tail_, instance);
    else
        head_ = instance;
    tail_ = instance;
    ++count_;
    version_ = ++g_object.store.list_versions;
}

// The links belong to the instance and not to the list, so an instance from the middle of another
// list is not recognised as foreign: it would be cut out there while this list's count fell. Pass
// one that is on this list or on none.
void InstanceList::unlink(CInstance* instance) {
    CInstance* const before = prev(instance);
    CInstance* const after = next(instance);
    if (before != nullptr)
        set_next(before, after);
    else if (head_ == instance)
        head_ = after;
    else
        return;  // not on this list
    if (after != nullptr)
        set_prev(after, before);
    else
        tail_ = before;
    // With its links cleared, a second unlink of the same instance finds no neighbour and no head
    // and returns without touching the count.
    set_next(instance, nullptr);
    set_prev(instance, nullptr);
    --count_;
    version_ = ++g_object.store.list_versions;
}

void InstanceStore::enter(CInstance* instance) {
    HandleSlots& t = handle_slots();
    const uint32_t place = instance_pool::place_of(instance);
    // The generations grow out of line, as the pool's high mark rises.
    if (place >= t.generations.size()) [[unlikely]]
        generations_growing(t, place);
    // The generation found at the place is kept, not reset, so handles to an earlier instance in
    // the same slot stay out of date.
    instance->held_by_store = true;
}

void InstanceStore::leave(CInstance* instance) {
    // A repeated leave stops here, so the generation moves on once for each stay in the store.
    if (!instance->held_by_store) return;
    instance->held_by_store = false;
    std::vector<uint32_t>& generations = handle_slots().generations;
    const uint32_t place = instance_pool::place_of(instance);
    // An instance that outlived the store's tables has no generation to move on.
    if (place < generations.size()) ++generations[place];
}

InstanceHandle InstanceStore::handle_of(const CInstance* instance) {
    // An instance the store does not hold (it left, or never entered) has no handle: no generation
    // is read for it.
    if (instance == nullptr || !instance->held_by_store) return {};
    const uint32_t place = instance_pool::place_of(instance);
    // Slot 0 means no instance, hence the 1 added. Place 5 at generation 2 gives {6, 2}; once that
    // instance leaves, the generation is 3 and resolve returns null for the handle.
    return {place + 1, handle_slots().generations[place]};
}

CInstance* InstanceStore::resolve(InstanceHandle handle) {
    const HandleSlots& t = handle_slots();
    // A handle's instance left when its place's generation moved on; none other can be there with
    // the generation it was taken with.
    if (handle.slot == 0 || handle.slot > t.generations.size() ||
        t.generations[handle.slot - 1] != handle.generation)
        return nullptr;
    return instance_at_place(handle.slot - 1);
}

CInstance* InstanceStore::find(int32_t id) {
    const uint32_t* found = id_map().find_value(id);
    // No generation is checked here, so an id must be unmapped before its instance's slot is
    // handed back; otherwise it would lead to whatever the slot holds next.
    return found != nullptr ? instance_at_place(*found) : nullptr;
}
void InstanceStore::map_id(int32_t id, CInstance* instance) {
    // Mapped to no instance, the id finds none.
    if (instance == nullptr) {
        id_map().remove(id);
        return;
    }
    id_map().insert(id, instance_pool::place_of(instance));
}
void InstanceStore::unmap_id(int32_t id) {
    id_map().remove(id);
}
void InstanceStore::unmap_instance(const CInstance* instance) {
    InstanceIdMap& ids = id_map();
    const int found = ids.find(instance->id);
    // The id may have been mapped to another instance since, and that mapping has to stay.
    if (found >= 0 && ids.at(found).value == instance_pool::place_of(instance)) ids.remove_at(found);
}
// Tells whether one pass over the whole id table costs less than removing count ids singly. With a
// capacity of 1024 the pass pays from 256 ids on. The 64-bit product cannot overflow.
bool InstanceStore::unmap_pass_pays(int32_t count) {
    // A look-up and a backward shift each against a few instructions an entry.
    return count > 0 && uint64_t(count) * 4 >= id_map().capacity;
}
void InstanceStore::unmap_off_list_instances() {
    // The mark is read from the instance itself, so this has to run while the instances are still
    // in their slots.
    id_map().remove_if(
        [](const InstanceIdMap::Entry& e) { return instance_at_place(e.value)->off_object_lists; });
}
void InstanceStore::clear_ids() {
    id_map().clear();
}

// Until a descendant's instance joins, an object's tree list would equal its own list and is not
// kept. The first call copies the own list, and from then on both must be updated; later calls
// just return the tree list.
InstancePlaces& InstanceStore::tree_apart(CObject* object) {
    if (!object->tree_apart_) {
        object->all_instances_ = object->own_instances_;
        object->tree_apart_ = true;
    }
    return object->all_instances_;
}

void InstanceStore::join_object(CObject* object, CInstance* instance) {
    object_note_run_change();
    object->own_instances_.push_back(instance);
    if (object->tree_apart_) object->all_instances_.push_back(instance);
    // Each ancestor now holds an instance that is not its own, so its tree list has to be kept
    // apart from here on.
    for (CObject* o = object->parent; o != nullptr; o = o->parent) tree_apart(o).push_back(instance);
    // The join number rises with each joining, which records the order in which instances came.
    if (object->alarms_walked) instance->join_alarm_list(&object->alarm_clocks, ++g_object.store.list_joins);
}

void InstanceStore::walk_alarms_of(CObject* object) {
    if (object->alarms_walked) return;
    // From now on join_object puts newcomers on the alarm list itself, so the instances already
    // there need this pass just once.
    object->alarms_walked = true;
    // In list order, so that the list's order stays that of its places.
    for (CInstance* i : object->own_instances_)
        if (!i->on_alarm_list()) i->join_alarm_list(&object->alarm_clocks, ++g_object.store.list_joins);
}

void InstanceStore::leave_object(CObject* object, CInstance* instance) {
    object_note_run_change();
    instance->leave_alarm_list(&object->alarm_clocks);
    // Each drop searches the list from its front, which is why drop_off_list_instances exists for
    // many leaving together.
    object->own_instances_.drop(instance);
    // A tree list not apart holds no instance but the object's own.
    for (CObject* o = object; o != nullptr; o = o->parent)
        if (o->tree_apart_) o->all_instances_.drop(instance);
}

// Expects off_object_lists to be set on those leaving. It changes this object's two lists alone,
// so the ancestors' tree lists need a call of their own.
void InstanceStore::drop_off_list_instances(CObject* object) {
    object_note_run_change();
    const auto off = [](const CInstance* i) { return i->off_object_lists; };
    InstancePlaces& own = object->own_instances_;
    InstancePlaces& all = object->all_instances_;
    size_t leaving = 0;
    for (CInstance* i : own)
        if (off(i)) {
            i->leave_alarm_list(&object->alarm_clocks);
            ++leaving;
        }
    // The tree list holds the own one's instances and the descendants': of the same size, it holds
    // the own ones alone, and when they all leave both lists empty (a whole room deleted).
    if (leaving == own.size() && (!object->tree_apart_ || all.size() == own.size())) {
        own.clear();
        all.clear();
        return;
    }
    // With none of its own leaving, the tree list must still be filtered, as descendants'
    // instances may be.
    if (leaving != 0) own.erase_if(off);
    if (object->tree_apart_) all.erase_if(off);
}

// Follows object->parent as it stands: when an object gets a new parent, this belongs before the
// change and join_ancestors after it.
void InstanceStore::leave_ancestors(CObject* object) {
    object_note_run_change();
    for (CObject* o = object->parent; o != nullptr; o = o->parent)
        if (o->tree_apart_)
            for (CInstance* instance : of_object_tree(object)) o->all_instances_.drop(instance);
}

void InstanceStore::join_ancestors(CObject* object) {
    object_note_run_change();
    const InstancePlaces& joining = of_object_tree(object);
    for (CObject* o = object->parent; o != nullptr; o = o->parent) {
        // With nothing to add, an ancestor without a separate tree list is not given one.
        if (joining.empty() && !o->tree_apart_) continue;
        tree_apart(o).append(joining);
    }
}

void InstanceStore::queue_object_change(CInstance* instance) {
    // A run taking instances by the stamp tests their objects again.
    object_note_run_change();
    // The flag keeps the instance to one entry in the queue. The run change above is noted even
    // for an instance already queued, as its object may have changed again.
    if (instance->object_change_queued) return;
    instance->object_change_queued = true;
    g_object.store.object_changes.push_back(instance);
}
void InstanceStore::queue_activation(CInstance* instance) {
    // No flag guards this queue, so an instance can be on it more than once; forget_queued
    // therefore erases every match.
    g_object.store.activations.push_back(instance);
}
void InstanceStore::queue_depth_change(CInstance* instance) {
    if (instance->depth_change_queued) return;
    instance->depth_change_queued = true;
    g_object.store.depth_changes.push_back(instance);
}
const std::vector<CInstance*>& InstanceStore::object_changes() {
    return g_object.store.object_changes;
}
// While object changes are queued, a run covers one instance at a time. For size 10 and at 3 the
// end is 4 with changes waiting and 10 without.
size_t untested_run_end(size_t size, size_t at) {
    return g_object.store.object_changes.empty() ? size : std::min(at + 1, size);
}
const std::vector<CInstance*>& InstanceStore::activations() {
    return g_object.store.activations;
}
bool InstanceStore::depth_changes_pending() {
    return !g_object.store.depth_changes.empty();
}

void InstanceStore::apply_object_changes() {
    // Many changes at once (a screen of bullets changed) leave their old objects' lists in one pass
    // over each list instead of a search and an erase each; the lists keep the same order.
    if (g_object.store.object_changes.size() > kManyChanges) {
        bool any = false;
        // Marking comes first, so that each list can be filtered by looking at the instance rather
        // than by searching the queue.
        for (CInstance* i : g_object.store.object_changes)
            if (i->old_object() != nullptr) {
                any = i->leaving_old_object = true;
                i->leave_alarm_list(&i->old_object()->alarm_clocks);
            }
        if (any) {
            object_note_run_change();
            const auto leaving = [](const CInstance* i) { return i->leaving_old_object; };
            // Every object is visited because the old object's ancestors hold the instance in
            // their tree lists too.
            for (int32_t o = 0; o < Object_Count(); ++o)
                if (CObject* object = Object_Get(o)) {
                    object->own_instances_.erase_if(leaving);
                    if (object->tree_apart_) object->all_instances_.erase_if(leaving);
                }
            for (CInstance* i : g_object.store.object_changes)
                if (i->leaving_old_object) {
                    i->leaving_old_object = false;
                    // The lists have been left already, so the instance must no longer name an old
                    // object when its change is applied below.
                    i->set_old_object(nullptr);
                }
        }
    }
    // Walked by index with the size read each time, and the flag is cleared before the call: a
    // change queued while another is applied lands at the end and is reached by this same loop.
    for (size_t n = 0; n < g_object.store.object_changes.size(); ++n) {
        g_object.store.object_changes[n]->object_change_queued = false;
        g_object.store.object_changes[n]->apply_object_change();
    }
    g_object.store.object_changes.clear();
}

void InstanceStore::apply_depth_changes() {
    for (CInstance* i : g_object.store.depth_changes) i->depth_change_queued = false;
    if (g_object.room_in_play != nullptr) {
        // All are taken out before the first goes back, and they return in queue order, so those
        // that end at the same depth lie in the order they were queued. Deactivated ones are
        // passed over, since unlinking them from the active list could cut them out of another.
        for (CInstance* i : g_object.store.depth_changes)
            if (!i->deactivated()) g_object.room_in_play->active.unlink(i);
        for (CInstance* i : g_object.store.depth_changes)
            if (!i->deactivated()) g_object.room_in_play->active.insert_by_depth(i);
    }
    g_object.store.depth_changes.clear();
}

void InstanceStore::apply_activations() {
    // Without a room in play the queue is kept for a later call.
    if (g_object.room_in_play != nullptr && !g_object.store.activations.empty()) {
        g_object.room_in_play->apply_activation();
        g_object.store.activations.clear();
    }
}

// The queues hold plain addresses, so this must run before the instance's memory is given back.
// The flags spare a search of the first two queues.
void InstanceStore::forget_queued(CInstance* instance) {
    InstanceStoreState& s = g_object.store;
    if (instance->object_change_queued) erase_from_queue(s.object_changes, instance);
    if (instance->depth_change_queued) erase_from_queue(s.depth_changes, instance);
    instance->object_change_queued = instance->depth_change_queued = false;
    if (!s.activations.empty()) erase_from_queue(s.activations, instance);
}

void InstanceStore::clear_activations() {
    g_object.store.activations.clear();
}

void InstanceStore::clear_queues() {
    // The flags have to go with the entries: left set, they would make the queue functions turn
    // these instances away from then on.
    for (CInstance* i : g_object.store.object_changes) i->object_change_queued = false;
    for (CInstance* i : g_object.store.depth_changes) i->depth_change_queued = false;
    g_object.store.object_changes.clear();
    g_object.store.depth_changes.clear();
    g_object.store.activations.clear();
}

void with_iterator_init(TargetIterator* it, int32_t target, CInstance* self, CInstance* other,
                        bool include_deactivated) {
    *it = TargetIterator{};
    it->target = target;
    it->include_deactivated = include_deactivated;
    // -1 is self, -2 is other, and numbers from 100000 up are instance ids, so object indices lie
    // below that. A null self or other, or an unknown id, ends the walk at once.
    if (target == -1 || target == -2 || target >= 100000) {
        it->single = target == -1 ? self : target == -2 ? other : InstanceStore::find(target);
        it->state = it->single != nullptr ? TargetIterator::kSingle : TargetIterator::kDone;
        return;
    }
    if (target == -3) {
        // -3 walks the room's active list; include_deactivated has no effect on it or on a single
        // instance.
        it->cursor = g_object.room_in_play != nullptr ? g_object.room_in_play->active.first() : nullptr;
        it->state = it->cursor != nullptr ? TargetIterator::kAll : TargetIterator::kDone;
        return;
    }
    it->object = target >= 0 ? Object_Get(target) : nullptr;
    if (it->object == nullptr) return;
    it->state = TargetIterator::kObjectList;
    // The object's list may be empty, so the first instance may have to come from a later state.
    settle(it);
}

// Positions are not checked against the list's size, so the iterator must have come straight from
// with_iterator_init or with_iterator_next, with no list shortened in between.
CInstance* with_iterator_current(TargetIterator* it) {
    switch (it->state) {
        case TargetIterator::kSingle:
            return it->single;
        case TargetIterator::kAll:
        case TargetIterator::kDeactivated:
            return it->cursor;
        case TargetIterator::kObjectList:
            return InstanceStore::of_object_tree(it->object)[it->position];
        case TargetIterator::kObjectChanges:
            return g_object.store.object_changes[it->position];
        case TargetIterator::kActivations:
            return g_object.store.activations[it->position];
        default:
            return nullptr;
    }
}

void with_iterator_next(TargetIterator* it) {
    switch (it->state) {
        case TargetIterator::kSingle:
            it->state = TargetIterator::kDone;
            return;
        case TargetIterator::kAll:
            // The link is read from the current instance, which must still be on the list: unlink
            // clears it, and the walk would end here.
            it->cursor = InstanceList::next(it->cursor);
            if (it->cursor == nullptr) it->state = TargetIterator::kDone;
            return;
        case TargetIterator::kDeactivated:
            it->cursor = InstanceList::next(it->cursor);
            break;
        case TargetIterator::kObjectList:
        case TargetIterator::kObjectChanges:
        case TargetIterator::kActivations:
            // The new position may be past the end or on another object's instance; settle moves
            // it on to a match.
            ++it->position;
            break;
        default:
            return;
    }
    settle(it);
}
