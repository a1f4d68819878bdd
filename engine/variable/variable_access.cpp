/*
 * Reads and writes variables by id, on one instance or on whatever a target names. Ids from 0 to
 * 9999 go through the getters and setters of the built-in table; larger ones address a slot of the
 * instance. A target is TARGET_ALL, an instance id or an object index. A targeted read takes the
 * first live instance found, while a targeted write goes to every live one reached.
 */
#include "engine/variable/variable_access.h"

#include "engine/code/error_channel.h"
#include "engine/code/variable_names.h"
#include "engine/object/instance.h"
#include "engine/object/object.h"
#include "engine/object/object_table.h"
#include "engine/room/room.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/variable_state.h"

bool variable_get(CInstance* instance, int32_t id, int32_t array_index, ScriptValue* result) {
    // The unsigned comparison keeps negative ids out of the table: -1 becomes 4294967295.
    if (uint32_t(id) <= 9999) {
        const RVariableRoutine* entry = builtin_variable_entry(id);
        return entry != nullptr && entry->getter != nullptr && entry->getter(instance, array_index, result);
    }
    if (instance == nullptr) return false;
    const ScriptValue* slot = instance->read_slot(id - VARIABLE_ID_BASE);
    return slot != nullptr && value_get_indexed(result, slot, array_index);
}

bool variable_set(CInstance* instance, int32_t id, int32_t array_index, ScriptValue* value) {
    if (id < 10000) {
        const RVariableRoutine* entry = builtin_variable_entry(id);
        // A variable that is not settable refuses the write with false, and its setter is not
        // called.
        return entry != nullptr && entry->settable && entry->setter(instance, array_index, value);
    }
    if (instance == nullptr) return false;
    ScriptValue* slot = instance->get_slot(id - VARIABLE_ID_BASE);
    if (slot == nullptr) return false;
    value_set_indexed(slot, value, array_index);
    return true;
}

// An instance that is marked but still in the store counts as absent.
CInstance* instance_find_live(int32_t id) {
    CInstance* instance = InstanceStore::find(id);
    return instance != nullptr && !instance->marked() ? instance : nullptr;
}

namespace {

// Climbs the parent chain: an instance of object 7, whose parent is 3, matches both 7 and 3. One
// with no object matches nothing.
bool is_member(const CInstance* instance, int32_t object_index) {
    for (const CObject* o = instance->object; o != nullptr; o = o->parent)
        if (o->index == object_index) return true;
    return false;
}

CInstance* first_live_in_room() {
    if (Run_Room == nullptr) return nullptr;
    for (CInstance* i : Run_Room->active)
        if (i->is_live()) return i;
    return nullptr;
}

// The first instance a targeted read reaches. In the queued lists an instance matches by its
// object membership, or (exact) by its current object index.
CInstance* first_of_target(int32_t target, bool exact) {
    if (target == TARGET_ALL) return first_live_in_room();
    if (target >= INSTANCE_ID_BASE) return instance_find_live(target);
    if (target < 0) return nullptr;
    // The queues below are reached only when the object is unknown or its tree has no live
    // instance.
    if (const CObject* o = Object_Get(target))
        for (CInstance* i : InstanceStore::of_object_tree(o))
            if (i->is_live()) return i;
    for (const auto* list : {&InstanceStore::object_changes(), &InstanceStore::activations()})
        for (CInstance* i : *list)
            if (i->is_live() && (exact ? i->object_index == target : is_member(i, target))) return i;
    return nullptr;
}

// Calls f for every instance a targeted write reaches; returns how many.
template <class F>
int for_each_target(int32_t target, bool include_activations, F&& f) {
    // Counts calls of f, so an instance met in two lists would count twice.
    int count = 0;
    if (target == TARGET_ALL) {
        if (Run_Room != nullptr)
            for (CInstance* i : Run_Room->active)
                if (i->is_live()) f(i), ++count;
    } else if (target >= INSTANCE_ID_BASE) {
        if (CInstance* i = instance_find_live(target)) f(i), ++count;
    } else if (target >= 0) {
        if (const CObject* o = Object_Get(target))
            for (CInstance* i : InstanceStore::of_object_tree(o))
                if (i->is_live()) f(i), ++count;
        for (CInstance* i : InstanceStore::object_changes())
            if (i->is_live() && is_member(i, target)) f(i), ++count;
        if (include_activations)
            for (CInstance* i : InstanceStore::activations())
                if (i->is_live() && is_member(i, target)) f(i), ++count;
    }
    return count;
}

}  // namespace

bool variable_no_instance() {
    return g_variable.no_instance;
}

void variable_no_instance_clear() {
    g_variable.no_instance = false;
}

void variable_no_instance_mark() {
    g_variable.no_instance = true;
}

bool variable_get_on_target(int32_t target, int32_t id, int32_t array_index, ScriptValue* result) {
    // Cleared first so that the flag speaks of this read: false with the flag set means no
    // instance was found, false with it clear means the variable could not be read.
    g_variable.no_instance = false;
    CInstance* instance = first_of_target(target, false);
    if (instance == nullptr) {
        g_variable.no_instance = true;
        return false;
    }
    return variable_get(instance, id, array_index, result);
}

// Takes a slot number directly, with no VARIABLE_ID_BASE to subtract, and leaves no_instance
// alone. Because of the exact match, a queued instance of object 7 is not found through its parent
// 3, though variable_get_on_target would find it.
bool slot_get_on_target(int32_t target, int32_t slot, int32_t array_index, ScriptValue* result) {
    CInstance* instance = first_of_target(target, true);
    return instance != nullptr && value_get_indexed(result, instance->read_slot(slot), array_index);
}

bool variable_set_on_target(int32_t target, int32_t id, int32_t array_index, ScriptValue* value) {
    if (target < 0 && target != TARGET_ALL) return false;
    // Each write replaces the answer, so with several instances the result is that of the last
    // one.
    bool answer = false;
    const int written = for_each_target(
        target, true, [&](CInstance* i) { answer = variable_set(i, id, array_index, value); });
    // Only a target that reached nobody is reported here; a write refused by the variable itself
    // gives false without this error.
    if (written == 0) {
        if (target >= 0 && target < INSTANCE_ID_BASE) {
            const CObject* o = Object_Get(target);
            runtime_error("Unable to find any instance for object index '%d' name '%s'", target,
                          o != nullptr ? o->name.c_str() : "(null)");
        } else {
            runtime_error("Unable to find any instance for object index '%d'", target);
        }
    }
    return answer;
}

// Unlike variable_set_on_target, this leaves out the instances waiting in activations, and
// reaching nobody still gives true without an error.
bool slot_set_on_target(int32_t target, int32_t slot, int32_t array_index, ScriptValue* value) {
    for_each_target(target, false,
                    [&](CInstance* i) { value_set_indexed(i->get_slot(slot), value, array_index); });
    return true;
}

const char* target_object_name(int32_t target) {
    if (target == TARGET_ALL) {
        CInstance* first = first_live_in_room();
        if (first == nullptr) {
            // Only the TARGET_ALL case sets the flag; an instance id that is not found gives the
            // same text and leaves the flag unchanged.
            g_variable.no_instance = true;
            return "<unknown_object>";
        }
        return Object_GetName(first->object_index);
    }
    if (target >= 0 && target < INSTANCE_ID_BASE) return Object_GetName(target);
    if (target >= INSTANCE_ID_BASE)
        if (CInstance* i = instance_find_live(target)) return Object_GetName(i->object_index);
    return "<unknown_object>";
}
