#include "engine/object/slot_layout.h"
#include "engine/object/object_state.h"

#include <memory>

uint32_t SlotLayout::add(int32_t id) {
    const uint32_t found = local_of(id);
    if (found != kAbsent) return found;
    cover(id + 1);
    locals_[size_t(id)] = uint32_t(size_);
    return uint32_t(size_++);
}

void SlotLayout::cover(int32_t count) {
    if (count <= int32_t(id_limit_)) return;
    locals_.resize(size_t(count), kAbsent);
    by_id_ = locals_.data();
    id_limit_ = uint32_t(locals_.size());
}

SlotLayout* slot_layout_of_object(int32_t object_index) {
    std::vector<std::unique_ptr<SlotLayout>>& layouts = g_object.slot_layouts;
    const size_t at = object_index < 0 ? 0 : size_t(object_index) + 1;
    if (at >= layouts.size()) layouts.resize(at + 1);
    if (layouts[at] == nullptr) {
        layouts[at] = std::make_unique<SlotLayout>();
        layouts[at]->cover(g_object.covered_layout_ids);
    }
    return layouts[at].get();
}

void slot_layouts_cover(int32_t count) {
    if (count <= g_object.covered_layout_ids) return;
    g_object.covered_layout_ids = count;
    for (const std::unique_ptr<SlotLayout>& layout : g_object.slot_layouts)
        if (layout != nullptr) layout->cover(count);
}
