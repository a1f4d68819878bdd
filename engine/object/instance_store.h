#pragma once
// The one way to walk and look up instances: a room's depth-ordered instance lists, each object's
// instance lists, the id map, the queued object, depth and activation changes, and the order in
// which a target names its instances. Nothing outside reaches an instance's list links or an
// object's lists directly, so where they are kept stays free to change.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/object/instance.h"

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
            if constexpr (kNextFirst) next_ = at != nullptr ? at->next : nullptr;
        }
        CInstance* operator*() const { return at_; }
        // The next instance's fields are asked for while the current one is visited.
        Iterator& operator++() {
            if constexpr (kNextFirst) {
                at_ = next_;
                next_ = at_ != nullptr ? at_->next : nullptr;
                prefetch_pass_fields(next_);
            } else {
                at_ = at_->next;
                if (at_ != nullptr) prefetch_pass_fields(at_->next);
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

    CInstance* first() const { return head_; }
    CInstance* last() const { return tail_; }
    static CInstance* next(const CInstance* instance) { return instance->next; }
    static CInstance* prev(const CInstance* instance) { return instance->prev; }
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
    CInstance* head_ = nullptr;
    CInstance* tail_ = nullptr;
    int32_t count_ = 0;
    uint64_t version_ = 0;
};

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

// A reference to an instance held across frames: the store's slot of the instance and the slot's
// generation when the reference was taken. Deleting the instance moves the generation on, so a
// stale handle finds nothing instead of a freed or reused instance.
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
    static void clear_ids();

    // An object's instances in the order they joined: its own, and its own with its descendants'.
    // Live lists: a walk by position that re-reads the size sees instances added meanwhile.
    static const std::vector<CInstance*>& of_object(const CObject* object);
    static const std::vector<CInstance*>& of_object_tree(const CObject* object);
    // Joins the object's own list and the tree lists of the object and every ancestor.
    static void join_object(CObject* object, CInstance* instance);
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
};
