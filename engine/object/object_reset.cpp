/*
 * Returns the object area to its starting state between uses, freeing what its raw pointers own
 * and carrying four things across: the covered layout ids, the fixed slots, and the instance rows
 * and slots in the hot counters.
 */
#include "engine/object/object_reset.h"

#include <utility>

#include "engine/base/hash.h"
#include "engine/base/hot_counters.h"
#include "engine/base/slot_map.h"
#include "engine/object/instance_id_map.h"
#include "engine/object/object.h"
#include "engine/object/object_state.h"
#include "engine/object/object_table.h"
#include "engine/object/rtree.h"
#include "engine/object/slot_layout.h"

constinit ObjectState g_object;

void object_state_reset() {
    Object_Reset();
    // Object_Reset has just put a new empty map here; the assignment of a fresh ObjectState below
    // would lose its pointer.
    delete g_object.table.objects;
    delete g_object.store.ids;
    delete g_object.store.handle_slots;
    const int32_t covered = g_object.covered_layout_ids;
    // Moved out first, since that assignment would wipe the fixed variables too.
    ObjectState::FixedSlots fixed = std::move(g_object.fixed_slots);
    // The layouts go: none stays published for compiled code to take an instance's for.
    for (int32_t object = 0; object < fixed.object_count; ++object) fixed.published[object] = nullptr;
    g_object = ObjectState{};
    const uintptr_t instance_rows = g_hot.object.instance_rows_;
    char* const instance_slots = g_hot.object.instance_slots_;
    g_hot.object = {};
    g_hot.object.instance_rows_ = instance_rows;
    g_hot.object.instance_slots_ = instance_slots;
    g_object.covered_layout_ids = covered;
    g_object.fixed_slots = std::move(fixed);
}
