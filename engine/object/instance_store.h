#pragma once
// The one way to walk and look up instances: a room's depth-ordered instance lists, each object's
// instance lists, the id map, the queued object, depth and activation changes, and the order in
// which a target names its instances. Nothing outside reaches an instance's list links or an
// object's lists directly, so where they are kept stays free to change.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/object/frame_fields.h"
#include "engine/object/instance.h"
#include "engine/object/instance_places.h"
#include "engine/object/instance_pool.h"
#include "engine/object/object.h"

class CObject;
class CRoom;

// Instances ordered by depth, smallest first, linked through the instances themselves.
class InstanceList {
public:
    // Walks the list. By default the link to the next instance is read after each visit, so the
    // visited instance must stay on the list. Taking the next link first, the visited instance may
    // leave the list or move within it; the one after it must stay.
    template <bool kNextFirst>
    class Iterator {
    public:
        using value_type = CInstance*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(CInstance* at) : at_(at) {
            if constexpr (kNextFirst) next_ = at != nullptr ? InstanceList::next(at) : nullptr;
        }
        CInstance* operator*() const { return at_; }
        Iterator& operator++() {
            if constexpr (kNextFirst) {
                at_ = next_;
                next_ = at_ != nullptr ? InstanceList::next(at_) : nullptr;
            } else {
                at_ = InstanceList::next(at_);
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(std::default_sentinel_t) const { return at_ == nullptr; }

    private:
        CInstance* at_ = nullptr;
        CInstance* next_ = nullptr;
    };
    class TakingNext {
    public:
        explicit TakingNext(CInstance* first) : first_(first) {}
        Iterator<true> begin() const { return Iterator<true>(first_); }
        std::default_sentinel_t end() const { return {}; }

    private:
        CInstance* first_;
    };

    InstanceList() = default;
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

    Iterator<false> begin() const { return Iterator<false>(head_); }
    std::default_sentinel_t end() const { return {}; }
    TakingNext taking_next() const { return TakingNext(head_); }
    // Visits every instance as a walk of taking_next() does. While the list is as the last whole
    // walk left it, the instances come from an array of them in list order, each found without
    // waiting for the one before it; a visit that changes the list sends the rest of the walk along
    // the links from the instance taken next, and the first walk after a change follows the links
    // and fills the array again (one inside a walk of the array follows them and fills nothing).
    // A visit may return whether it ran anything that can change the list (a handler); one that
    // returns nothing is taken to. A visit that takes the instance's row as well is given it as
    // the walk found it.
    template <class Visit>
    void for_each_taking_next(Visit&& visit) const;

    CInstance* first() const { return head_; }
    CInstance* last() const { return tail_; }
    static CInstance* next(const CInstance* instance) { return linked(instance->next_place_); }
    static CInstance* prev(const CInstance* instance) { return linked(instance->prev_place_); }
    int32_t count() const { return count_; }
    bool empty() const { return head_ == nullptr; }
    // Stamped from a process-wide counter by every change: an unchanged stamp means an unchanged
    // order (zero: nothing was ever inserted).
    uint64_t version() const { return version_; }

    // Inserts after the last instance whose list depth is at most the instance's depth (instances
    // of equal depth keep their insertion order); list_depth becomes depth.
    void insert_by_depth(CInstance* instance);
    // Appends at the tail whatever the depth (lists that keep their order of arrival).
    void append(CInstance* instance);
    // Takes the instance off the list; nothing when it is not on it.
    void unlink(CInstance* instance);
    // Empties the list without touching its instances (their links go stale); the stamp becomes
    // zero.
    void forget() {
        head_ = tail_ = nullptr;
        count_ = 0;
        version_ = 0;
    }

private:
    // A link is the instance's pool place plus one; 0 links to none.
    static CInstance* linked(uint32_t link) { return link != 0 ? instance_at_place(link - 1) : nullptr; }
    static uint32_t link_to(const CInstance* instance) {
        return instance != nullptr ? instance_pool::place_of(instance) + 1 : 0;
    }
    static void set_next(CInstance* instance, const CInstance* next) {
        instance->next_place_ = link_to(next);
    }
    static void set_prev(CInstance* instance, const CInstance* prev) {
        instance->prev_place_ = link_to(prev);
    }

    // The walk along the links from `at`, the place of each instance added to `record` (if any)
    // as it is met.
    template <class Visit>
    static void walk_links_from(CInstance* at, Visit& visit, std::vector<uint32_t>* record) {
        for (CInstance* next; at != nullptr; at = next) {
            next = InstanceList::next(at);
            if (record != nullptr) record->push_back(place_of_instance(at));
            visit_may_change(visit, at, frame_fields::Row::of(at));
        }
    }
    // The walk of the array while the list keeps `version`: true when a visit changed the list,
    // with the instance taken next (null at the end) in `rest`. No walk fills the array again
    // while this one reads it, so the instance after the one whose visit changed the list is the
    // array's next.
    template <class Visit>
    [[gnu::always_inline]] bool walk_order(Visit& visit, uint64_t version, CInstance*& rest) const {
        // Each row from the pool's first row, kept; each instance from the pool's first slot read as
        // an operand, which a visit that uses the instance on its rare paths keeps no register for.
        const PoolPlaces pool;
        for (const uint32_t* at = order_.data(); *at != kOrderEnd; ++at) {
            if (visit_may_change(visit, instance_at_place(*at), frame_fields::Row(pool.row(*at))) &&
                version_ != version) [[unlikely]] {
                rest = at[1] != kOrderEnd ? instance_at_place(at[1]) : nullptr;
                return true;
            }
        }
        return false;
    }
    // Visits the instance, with its row when the visit takes it; true when the visit may have
    // changed the list.
    template <class Visit>
    [[gnu::always_inline]] static bool visit_may_change(Visit& visit, CInstance* instance,
                                                        frame_fields::Row row) {
        if constexpr (std::is_invocable_v<Visit&, CInstance*, frame_fields::Row>) {
            return visit_result(visit, instance, row);
        } else {
            return visit_result(visit, instance);
        }
    }
    template <class Visit, class... Args>
    [[gnu::always_inline]] static bool visit_result(Visit& visit, Args... args) {
        if constexpr (std::is_same_v<decltype(visit(args...)), bool>) {
            return visit(args...);
        } else {
            visit(args...);
            return true;
        }
    }
    // The array's end: a place no slot has.
    static constexpr uint32_t kOrderEnd = UINT32_MAX;
    static_assert(instance_pool::kMaxSlots < kOrderEnd);
    // The array's stamp while a walk fills it: never a list's.
    static constexpr uint64_t kFilling = UINT64_MAX;
    // A walk of the array: while any is under way, no walk fills it again.
    class ArrayWalk {
    public:
        explicit ArrayWalk(const InstanceList& list) : list_(list) { ++list_.array_walks_; }
        ~ArrayWalk() { --list_.array_walks_; }
        ArrayWalk(const ArrayWalk&) = delete;
        ArrayWalk& operator=(const ArrayWalk&) = delete;

    private:
        const InstanceList& list_;
    };
    // A walk filling the array: no other walk fills it meanwhile, and the array stands for no
    // stamp unless the walk ends with the list unchanged.
    class Recording {
    public:
        explicit Recording(const InstanceList& list) : list_(list) {
            list_.order_version_ = kFilling;
            list_.order_.clear();
        }
        ~Recording() {
            if (list_.order_version_ == kFilling) list_.order_version_ = 0;
        }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        const InstanceList& list_;
    };

    CInstance* head_ = nullptr;
    CInstance* tail_ = nullptr;
    int32_t count_ = 0;
    uint64_t version_ = 0;
    // The places of the instances in list order as the last whole walk met them and kOrderEnd
    // after them, and the stamp the list had then (0: none; kFilling: a walk fills it).
    mutable std::vector<uint32_t> order_;
    mutable uint64_t order_version_ = 0;
    // The walks of the array under way (nested ones among them).
    mutable int32_t array_walks_ = 0;
};

template <class Visit>
void InstanceList::for_each_taking_next(Visit&& visit) const {
    const uint64_t version = version_;
    if (version != 0 && order_version_ == version) {
        const ArrayWalk walking(*this);
        using Plain = std::remove_reference_t<Visit>;
        CInstance* rest = nullptr;
        if constexpr (std::is_copy_assignable_v<Plain>) {
            // A visit that keeps state walks the array as a copy whose address goes nowhere, so
            // its state can stay in registers; it is written back before anything else sees it.
            Plain local = visit;
            const bool changed = walk_order(local, version, rest);
            visit = local;
            if (changed) walk_links_from(rest, visit, nullptr);
        } else if (walk_order(visit, version, rest)) {
            walk_links_from(rest, visit, nullptr);
        }
        return;
    }
    // Another walk fills the array or reads it: this one follows the links.
    if (order_version_ == kFilling || array_walks_ > 0) {
        walk_links_from(head_, visit, nullptr);
        return;
    }
    // The array keeps its room from walk to walk and grows as a vector does, so a list that grows a
    // little every frame does not make it allocate every frame.
    const Recording recording(*this);
    walk_links_from(head_, visit, &order_);
    if (version_ != version) return;
    order_.push_back(kOrderEnd);
    order_version_ = version;
}

// The engine's walk over the instances a target names: -1 self, -2 other, -3 all active
// instances, 100000 and more one instance by id, otherwise an object: its list with descendants,
// then the queued object-change and activation lists' instances of that object, then (when asked)
// the deactivated instances of the object or its descendants. Instances are given as they are;
// the callers test whether they are visible.
struct TargetIterator {
    enum State : uint8_t { kDone, kSingle, kAll, kObjectList, kObjectChanges, kActivations, kDeactivated };
    State state = kDone;
    int32_t target = 0;
    CObject* object = nullptr;
    CInstance* single = nullptr;
    CInstance* cursor = nullptr;  // active or deactivated list position
    size_t position = 0;          // position in the object's or a queued list
    bool include_deactivated = false;
};
void with_iterator_init(TargetIterator* it, int32_t target, CInstance* self, CInstance* other,
                        bool include_deactivated);
// The current instance, null at the end.
CInstance* with_iterator_current(TargetIterator* it);
void with_iterator_next(TargetIterator* it);

// A reference to an instance held across frames: the store's slot of the instance (its place in
// the instance pool, plus one) and the slot's generation when the reference was taken. Deleting the instance
// moves the generation on, so a stale handle finds nothing instead of a freed or reused instance.
struct InstanceHandle {
    uint32_t slot = 0;  // 0: none
    uint32_t generation = 0;
    bool operator==(const InstanceHandle&) const = default;
};

class InstanceStore {
public:
    // Every instance has a slot from its construction to its deletion.
    static void enter(CInstance* instance);
    static void leave(CInstance* instance);
    // The handle of the instance (none for null), and the instance a handle names: null for none
    // or a stale one.
    static InstanceHandle handle_of(const CInstance* instance);
    static CInstance* resolve(InstanceHandle handle);

    // The id map of the current room.
    static CInstance* find(int32_t id);
    static void map_id(int32_t id, CInstance* instance);
    static void unmap_id(int32_t id);
    // Unmaps the instance's id when it maps to this instance, in one look-up.
    static void unmap_instance(const CInstance* instance);
    // Whether one pass over the id map costs less than unmapping `count` instances one by one.
    static bool unmap_pass_pays(int32_t count);
    // Unmaps every id that maps to an instance marked off_object_lists, in one pass over the map.
    static void unmap_off_list_instances();
    static void clear_ids();

    // An object's instances in the order they joined: its own, and its own with its descendants'.
    // Live lists: a walk by position that re-reads the size sees instances added meanwhile.
    static const InstancePlaces& of_object(const CObject* object) { return object->own_instances_; }
    static const InstancePlaces& of_object_tree(const CObject* object) {
        return object->tree_apart_ ? object->all_instances_ : object->own_instances_;
    }
    // Joins the object's own list and the tree lists of the object and every ancestor. An object's
    // own list stands for its tree list until a descendant's instance joins it.
    static void join_object(CObject* object, CInstance* instance);
    // An alarm's pass walks the object's list from now on: its instances run by its clocks.
    static void walk_alarms_of(CObject* object);
    // Leaves every list join_object put it on.
    static void leave_object(CObject* object, CInstance* instance);
    // Takes every instance marked off_object_lists off the object's lists, keeping the others'
    // order.
    static void drop_off_list_instances(CObject* object);
    // The object's tree list leaves, or joins, the tree lists of its ancestors (around a change
    // of parent).
    static void leave_ancestors(CObject* object);
    static void join_ancestors(CObject* object);

    // Queued changes, applied between passes.
    // Queues the instance once: changed again before the queue is applied, it moves from its first
    // old object to its last one.
    static void queue_object_change(CInstance* instance);
    static void queue_activation(CInstance* instance);
    // Queues the instance once.
    static void queue_depth_change(CInstance* instance);
    static const std::vector<CInstance*>& object_changes();
    static const std::vector<CInstance*>& activations();
    static bool depth_changes_pending();
    // Each queued instance moves to its new object's lists (changes queued meanwhile included).
    static void apply_object_changes();
    // The queued instances not deactivated are taken off the current room's active list, then
    // inserted again by depth.
    static void apply_depth_changes();
    // The current room applies the queued activations.
    static void apply_activations();
    // Takes a deleted instance off every queue.
    static void forget_queued(CInstance* instance);
    static void clear_activations();
    static void clear_queues();

private:
    // The object's tree list to add a descendant's instances to: a copy of its own list, the
    // first time.
    static InstancePlaces& tree_apart(CObject* object);
};
