/*
 * Grows, releases and resets the raw slot blocks behind the data structures, which pass in their
 * block pointer and keep their own slot counts.
 */
#include "engine/support/ds_storage.h"

#include <cstring>

#include "engine/base/memory_manager.h"

bool ds_slots_reserve(ScriptValue** slots, int32_t count) {
    if (count <= 0) return true;
    if (size_t(count) > (UINT32_MAX - 64) / sizeof(ScriptValue)) return false;
    void* grown =
        MemRealloc(*slots, sizeof(ScriptValue) * size_t(count), "Files/Support/Support_Data_Structures", 0);
    // The caller's pointer is left alone on failure, so the old block stays usable and owned.
    if (grown == nullptr) return false;
    *slots = static_cast<ScriptValue*>(grown);
    return true;
}

void ds_slots_free(ScriptValue** slots, int32_t count) {
    if (*slots == nullptr) return;
    for (int32_t i = 0; i < count; ++i) value_release(&(*slots)[i]);
    MemFree(*slots);
    *slots = nullptr;
}

void ds_slot_zero(ScriptValue* slot) {
    // Releasing must come first, since the memset wipes the reference that the release needs.
    value_release(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(ScriptValue));
}

void ds_copy_unmarked(ScriptValue* target, const ScriptValue* source) {
    value_assign(target, source);
    target->kind &= VALUE_KIND_MASK;
}
