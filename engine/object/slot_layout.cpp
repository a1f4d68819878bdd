/*
 * Gives variable ids dense local indices and keeps one shared layout for each object index, made
 * when it is first asked for. The covered count and the fixed lists wait in g_object, and
 * slot_layout_of_object applies them to a new layout: coverage first, then the fixed variables,
 * then publication. A raised covered count also reaches layouts already made.
 */
#include "engine/object/slot_layout.h"
#include "engine/object/object_state.h"

#include <memory>

uint32_t SlotLayout::add(int32_t id) {
    const uint32_t found = local_of(id);
    if (found != kAbsent) return found;
    // The entry must exist before it is written. With two indices given and id 7 new, entries 0 to
    // 7 exist, id 7 takes index 2 and size_ becomes 3.
    cover(id + 1);
    locals_[size_t(id)] = uint32_t(size_);
    return uint32_t(size_++);
}

void SlotLayout::cover(int32_t count) {
    if (count <= int32_t(id_limit_)) return;
    locals_.resize(size_t(count), kAbsent);
    // The resize may have moved the elements, so the pointer that local_of reads through is taken
    // again.
    by_id_ = locals_.data();
    id_limit_ = uint32_t(locals_.size());
}

bool SlotLayout::fix(const int32_t* ids, int32_t count) {
    if (size_ != 0 || count <= 0) return false;
    // A repeated id gets its earlier index back, which then differs from i: for {5, 5} the second
    // add gives 0 where 1 is needed.
    for (int32_t i = 0; i < count; ++i)
        if (ids[i] < 0 || add(ids[i]) != uint32_t(i)) return false;
    fixed_count_ = count;
    return true;
}

SlotLayout* slot_layout_of_object(int32_t object_index) {
    std::vector<std::unique_ptr<SlotLayout>>& layouts = g_object.slot_layouts;
    // Place 0 serves every negative index, so object 4 is at place 5.
    const size_t at = object_index < 0 ? 0 : size_t(object_index) + 1;
    if (at >= layouts.size()) layouts.resize(at + 1);
    if (layouts[at] == nullptr) {
        layouts[at] = std::make_unique<SlotLayout>();
        SlotLayout& layout = *layouts[at];
        layout.cover(g_object.covered_layout_ids);
        ObjectState::FixedSlots& fixed = g_object.fixed_slots;
        if (object_index >= 0 && size_t(object_index) < fixed.by_object.size() &&
            !fixed.by_object[size_t(object_index)].empty()) {
            const std::vector<int32_t>& ids = fixed.by_object[size_t(object_index)];
            if (layout.fix(ids.data(), int32_t(ids.size()))) fixed.published[object_index] = &layout;
        }
    }
    return layouts[at].get();
}

void slot_layouts_fix(SlotLayout** published, int32_t object_count, const int32_t* lists) {
    ObjectState::FixedSlots& fixed = g_object.fixed_slots;
    for (int32_t object = 0; object < fixed.object_count; ++object) fixed.published[object] = nullptr;
    fixed = {};
    if (published == nullptr || object_count <= 0 || lists == nullptr) return;
    fixed.published = published;
    fixed.object_count = object_count;
    fixed.by_object.resize(size_t(object_count));
    // In {3, 2, 10, 11, -1}, object 3 gets ids 10 and 11, then the step of 4 lands on -1, where
    // at[1] is not read.
    for (const int32_t* at = lists; at[0] >= 0 && at[1] >= 0; at += 2 + at[1]) {
        const int32_t object = at[0];
        if (object < object_count) fixed.by_object[size_t(object)].assign(at + 2, at + 2 + at[1]);
    }
    for (int32_t object = 0; object < object_count; ++object) published[object] = nullptr;
}

void slot_layouts_cover(int32_t count) {
    if (count <= g_object.covered_layout_ids) return;
    g_object.covered_layout_ids = count;
    for (const std::unique_ptr<SlotLayout>& layout : g_object.slot_layouts)
        if (layout != nullptr) layout->cover(count);
}
