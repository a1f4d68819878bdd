#include "engine/object/script_object.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/code/global_object.h"
#include "engine/object/instance.h"
#include "engine/object/instance_pool.h"
#include "engine/object/object_state.h"

namespace {

// Slots of the kind given, with nothing in them.
void clear_slots(ScriptValue* slots, int32_t count, uint32_t kind) {
    for (int32_t i = 0; i < count; ++i) {
        slots[i].i64 = 0;
        slots[i].flags = 0;
        slots[i].kind = kind;
    }
}

}  // namespace

VQObjectBase::VQObjectBase(int32_t count, uint32_t slot_kind)
    : slot_count(count < 0 ? 0 : count), new_slot_kind(slot_kind) {
    if (slot_count > 0) {
        slots = fresh_slots(slot_count);
        slot_capacity = slot_count;
    }
}

VQObjectBase::~VQObjectBase() {
    delete extras_;
    release_slots();
    if (this == g_hot.code.global_object()) code_publish_global_slots(nullptr, 0);
}

ObjectExtras* VQObjectBase::make_extras() {
    return new ObjectExtras;
}

void VQObjectBase::become_global_object() {
    code_set_global_object(this);
    publish_if_global();
}

void VQObjectBase::publish_if_global() const {
    if (this != g_hot.code.global_object()) return;
    code_publish_global_slots(slots, slot_capacity);
}

const ScriptValue& VQObjectBase::unset_slot_value() {
    static const ScriptValue unset = [] {
        ScriptValue v;
        v.kind = VALUE_UNSET;
        return v;
    }();
    return unset;
}

// A slot the object lacks. A plain object's values move to an array past the id (a name registered
// while the game runs); an object with a layout takes the id into the layout if need be and makes
// room for every local index the layout has given, since its siblings' variables are likely its own.
ScriptValue* VQObjectBase::grow_to(int slot) {
    if (slot < 0) return nullptr;
    uint32_t at = uint32_t(slot);
    if (layout == nullptr) {
        set_capacity(slot + 1 > slot_capacity * 2 ? slot + 1 : slot_capacity * 2);
    } else {
        at = layout->add(slot);
        resize_slots(std::max(int32_t(at) + 1, layout->size()));
    }
    if (slot_count < slot + 1) slot_count = slot + 1;
    return &slots[at];
}

int32_t VQObjectBase::id_count() const {
    int32_t count = slot_count;
    if (layout != nullptr)
        for_each_slot([&count](int32_t id, const ScriptValue& value) {
            if (id >= count && value.kind_of() != VALUE_UNSET) count = id + 1;
        });
    return count;
}

void VQObjectBase::use_layout(SlotLayout* slot_layout, int32_t count) {
    layout = slot_layout;
    slot_count = count < 0 ? 0 : count;
    if (layout != nullptr) resize_slots(layout->fixed_count());
}

void VQObjectBase::copy_slots_from(const VQObjectBase& source) {
    if (&source == this) return;
    resize_slots(0);
    layout = source.layout;
    resize_slots(source.slot_capacity);
    for (int32_t i = 0; i < slot_capacity; ++i) value_assign(&slots[i], &source.slots[i]);
    if (slot_count < source.slot_count) slot_count = source.slot_count;
}

void VQObjectBase::set_capacity(int32_t capacity) {
    if (capacity < 0 || capacity == slot_capacity) return;
    resize_slots(capacity);
    if (slot_count > capacity) slot_count = capacity;
}

ScriptValue* VQObjectBase::fresh_slots(int32_t capacity) {
    ScriptValue* fresh = capacity <= kInlineSlots
                             ? inline_slots_
                             : static_cast<ScriptValue*>(MemAlloc(sizeof(ScriptValue) * size_t(capacity),
                                                                  __FILE__, __LINE__, false));
    // Every byte of a slot is written: a block needs no zeroing first.
    clear_slots(fresh, capacity, new_slot_kind);
    return fresh;
}

void VQObjectBase::release_slots() {
    for (int32_t i = 0; i < slot_capacity; ++i) value_release(&slots[i]);
    if (slots != nullptr && slots != inline_slots_) MemFree(slots);
}

void VQObjectBase::resize_slots(int32_t capacity) {
    if (capacity < 0 || capacity == slot_capacity) return;
    if (slots == inline_slots_ && capacity <= kInlineSlots) {
        // Within the object's own slots: the values past the capacity go, new slots are empty.
        for (int32_t i = capacity; i < slot_capacity; ++i) value_release(&slots[i]);
        if (capacity > slot_capacity)
            clear_slots(slots + slot_capacity, capacity - slot_capacity, new_slot_kind);
        if (capacity == 0) slots = nullptr;
    } else {
        ScriptValue* resized = capacity > 0 ? fresh_slots(capacity) : nullptr;
        const int32_t kept = capacity < slot_capacity ? capacity : slot_capacity;
        for (int32_t i = 0; i < kept; ++i) {
            resized[i] = static_cast<ScriptValue&&>(slots[i]);
            slots[i].kind = VALUE_UNDEFINED;
        }
        release_slots();
        slots = resized;
    }
    slot_capacity = capacity;
    publish_if_global();
}

namespace {

ScriptObjectSlots& table() {
    ScriptObjectSlots& t = g_object.script_objects;
    if (t.capacity == 0) t.capacity = 128;
    return t;
}

uint32_t slot_at(const ScriptObjectSlots& t, size_t at) {
    return at < t.slots.size() ? t.slots[at] : ScriptObjectSlots::kEmpty;
}

}  // namespace

void object_table_add(VQObjectBase* object) {
    if (object == nullptr || object->table_index >= 0) return;
    // Only an instance, made in the pool, registers: its place stands for it.
    assert(instance_pool::owns(object));
    ScriptObjectSlots& t = table();
    if (size_t(t.count) >= t.capacity) t.capacity = t.capacity * 3 / 2;
    const size_t n = t.capacity;
    for (size_t step = 0; step < n; ++step) {
        const size_t at = (t.last + step) % n;
        if (slot_at(t, at) != ScriptObjectSlots::kEmpty) continue;
        // The search meets the first slot not held before any past it.
        if (at == t.slots.size()) t.slots.push_back(ScriptObjectSlots::kEmpty);
        t.slots[at] = instance_pool::place_of(static_cast<CInstance*>(object));
        object->table_index = int32_t(at);
        t.last = at;
        ++t.count;
        return;
    }
}

void object_table_remove(VQObjectBase* object) {
    if (object == nullptr || object->table_index < 0) return;
    // An object in the table was put there by object_table_add, which made the slots.
    ScriptObjectSlots& t = g_object.script_objects;
    const size_t at = size_t(object->table_index);
    if (slot_at(t, at) != instance_pool::place_of(static_cast<CInstance*>(object))) return;
    t.last = at;
    t.slots[at] = ScriptObjectSlots::kEmpty;
    --t.count;
    object->table_index = -1;
}

VQObjectBase* object_table_get(int32_t index) {
    const ScriptObjectSlots& t = table();
    if (index < 0 || slot_at(t, size_t(index)) == ScriptObjectSlots::kEmpty) return nullptr;
    return static_cast<CInstance*>(instance_pool::slot_at(t.slots[size_t(index)]));
}

int32_t object_table_count() {
    return table().count;
}

int32_t object_table_capacity() {
    return int32_t(table().capacity);
}
