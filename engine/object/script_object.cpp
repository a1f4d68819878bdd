#include "engine/object/script_object.h"

#include "engine/base/memory_manager.h"

namespace {

ScriptValue* new_slots(int32_t count, uint32_t kind) {
    auto* slots =
        static_cast<ScriptValue*>(MemAlloc(sizeof(ScriptValue) * size_t(count), __FILE__, __LINE__, true));
    for (int32_t i = 0; i < count; ++i) slots[i].kind = kind;
    return slots;
}

void free_slots(ScriptValue* slots, int32_t count) {
    if (slots == nullptr) return;
    for (int32_t i = 0; i < count; ++i) value_release(&slots[i]);
    MemFree(slots);
}

}  // namespace

VQObjectBase::VQObjectBase(int32_t count, uint32_t slot_kind)
    : slot_count(count < 0 ? 0 : count), new_slot_kind(slot_kind) {
    if (slot_count > 0) {
        slots = new_slots(slot_count, new_slot_kind);
        slot_capacity = slot_count;
    }
}

VQObjectBase::~VQObjectBase() {
    free_slots(slots, slot_capacity);
}

// A slot past the count (a name registered while the game runs): the values move to a larger array.
ScriptValue* VQObjectBase::grow_to(int slot) {
    if (slot < 0) return nullptr;
    const int32_t capacity = slot + 1 > slot_capacity * 2 ? slot + 1 : slot_capacity * 2;
    ScriptValue* grown = new_slots(capacity, new_slot_kind);
    for (int32_t i = 0; i < slot_capacity; ++i) {
        grown[i] = static_cast<ScriptValue&&>(slots[i]);
        slots[i].kind = VALUE_UNDEFINED;
    }
    MemFree(slots);
    slots = grown;
    slot_capacity = capacity;
    if (slot_count < slot + 1) slot_count = slot + 1;
    return &slots[slot];
}
