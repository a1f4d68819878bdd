#pragma once
// The global-variables object (a plain script object), whose slots are the global variables; null
// before the game is prepared.

// It is g_hot.code.global_object().
#include <cstdint>

#include "engine/base/hot_counters.h"

// The global object is the one given (null: none is).
inline void code_set_global_object(VQObjectBase* object) {
    g_hot.code.global_object_ = object;
}
// The global object's slots and their count, whenever they change (null and 0: it has none).
inline void code_publish_global_slots(ScriptValue* slots, int32_t capacity) {
    g_hot.code.global_slots_ = slots;
    g_hot.code.global_slot_capacity_ = capacity;
}
