#pragma once
// Where an instance keeps its variables. A layout gives each variable id that one of its instances
// wrote a local index, in the order the ids were first written; the instances made of one object
// share one, so their slot arrays hold only the variables that object's instances use. A layout
// only grows: a local index, once given, stays. An object's layout may begin with fixed
// variables, those its own events name, at the first local indices: its instances hold their
// slots from their making, so the events' compiled code reads them at slots known where it is
// compiled.

#include <cstddef>
#include <cstdint>
#include <vector>

class SlotLayout {
public:
    static constexpr uint32_t kAbsent = UINT32_MAX;

    SlotLayout() = default;
    SlotLayout(const SlotLayout&) = delete;
    SlotLayout& operator=(const SlotLayout&) = delete;

    // The local index of the id; kAbsent when none was given.
    uint32_t local_of(int32_t id) const { return uint32_t(id) < id_limit_ ? by_id_[uint32_t(id)] : kAbsent; }
    // The same for an id below the count every layout covers (the compiled code's user
    // variables, slot_layouts_cover): no bound test.
    uint32_t local_of_covered(int32_t id) const { return by_id_[uint32_t(id)]; }
    // The local index of the id (0 or more), giving it the next one when it has none.
    uint32_t add(int32_t id);
    // Every id below the count has an entry from now on (kAbsent until given a local index).
    void cover(int32_t count);
    // How many local indices are given.
    int32_t size() const { return size_; }
    // Every id with a local index is below this.
    int32_t id_limit() const { return int32_t(id_limit_); }
    // The ids take local indices 0 to count - 1 in order, as fixed variables, in a layout with
    // none given yet; false (none fixed) for a layout with some, or a list with an id twice or
    // below 0.
    bool fix(const int32_t* ids, int32_t count);
    // How many of the first local indices are fixed variables.
    int32_t fixed_count() const { return fixed_count_; }

private:
    std::vector<uint32_t> locals_;  // by id
    // locals_'s elements and count, kept beside it for local_of.
    const uint32_t* by_id_ = nullptr;
    uint32_t id_limit_ = 0;
    int32_t size_ = 0;
    int32_t fixed_count_ = 0;
};

// The layout that instances of the object are made with; one more serves instances of no object.
// Layouts live as long as the program.
SlotLayout* slot_layout_of_object(int32_t object_index);
// Every layout, made or to be made, covers the ids below the count from now on (the count only
// grows, and stays through a reset of the object state).
void slot_layouts_cover(int32_t count);
// The fixed variables of the game's objects: `lists` holds, for each object that has some, its
// index, their count and their ids, and ends with -1. Each such object's layout is made with them
// and published at published[object] (one place for each of the game's objects) from the time it
// is made until the object state's reset, which takes it back; a layout made before this call
// stays without them. Kept through a reset of the object state, as the compiled code is.
void slot_layouts_fix(SlotLayout** published, int32_t object_count, const int32_t* lists);
