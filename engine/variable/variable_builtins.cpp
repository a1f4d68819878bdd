/*
 * Lets scripts test, read, write and list variables whose names are known only at run time. A name
 * is resolved in a fixed order: the built-in table, then the object's slots, then its variable
 * list where the function consults one. The first step that recognises the name settles the
 * outcome, so a built-in hides a user variable of the same name. Reads that find nothing answer
 * undefined, and writes that find no place are dropped without an error.
 */
#include "engine/variable/variable_builtins.h"

#include "engine/base/hot_counters.h"
#include "engine/code/argument_getters.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/event/event_dispatch.h"
#include "engine/object/instance.h"
#include "engine/object/instance_store.h"
#include "engine/variable/builtin_variables.h"
#include "engine/variable/global_variables.h"

namespace {

// The slot's value when the object has that slot, else null (reading never adds a slot).
ScriptValue* existing_slot(VQObjectBase* object, int32_t slot) {
    return object != nullptr ? object->held_slot(slot) : nullptr;
}

bool is_set(const ScriptValue* value) {
    return value != nullptr && value->kind_of() != VALUE_UNSET;
}

// Reads a built-in variable through its getter; false when it gives no value or reads as unset.
bool read_builtin(int32_t id, CInstance* instance, ScriptValue* out) {
    const RVariableRoutine* entry = builtin_variable_entry(id);
    if (entry == nullptr || entry->getter == nullptr) return false;
    return entry->getter(instance, ARRAY_INDEX_NONE, out) && out->kind_of() != VALUE_UNSET;
}

void write_builtin(int32_t id, CInstance* instance, ScriptValue* value) {
    const RVariableRoutine* entry = builtin_variable_entry(id);
    // A built-in without a setter ignores the write.
    if (entry != nullptr && entry->setter != nullptr) entry->setter(instance, ARRAY_INDEX_NONE, value);
}

// The existence test shared by globals and instances.
bool has_variable(VQObjectBase* object, CInstance* instance, const char* name) {
    const int32_t builtin = builtin_variable_find(name);
    if (builtin >= 0) {
        ScriptValue value;
        const bool found = read_builtin(builtin, instance, &value);
        // Released on both outcomes, because a getter may have filled the value even when the read
        // counts as not found.
        value_release(&value);
        return found;
    }
    const int32_t slot = Variable_FindObjectSlot(object, name);
    // A slot number may exist for a name this object does not hold. That answers false here,
    // without a look at the variable list.
    if (slot >= 0) return is_set(existing_slot(object, slot));
    return object != nullptr && object->variables() != nullptr &&
           object->variables()->find_by_name(name) != nullptr;
}

// A live instance by id; object indices and the keywords name none.
CInstance* instance_by_id(int32_t id) {
    if (id < 0) return nullptr;
    CInstance* instance = instance_find_by_id(id);
    // An instance marked for deletion counts as absent, so get, set and get_names treat it like an
    // unknown id.
    return instance != nullptr && !instance->marked() ? instance : nullptr;
}

// Stores the name at index *count and then advances the count, so entries stay packed: with *count
// at 2 the name becomes element 2 and the next goes to 3. A null name still takes an element, as
// empty text.
void append(ScriptValue& array, int32_t* count, const char* name) {
    ScriptValue text;
    text_set(&text, name != nullptr ? name : "");
    array_set_element(&array, &text, (*count)++);
    value_release(&text);
}

}  // namespace

BUILTIN_ROUTINE(variable_global_exists) {
    result_set_bool(result, has_variable(g_hot.code.global_object(), nullptr, arg_string(args, 0)));
}

BUILTIN_ROUTINE(variable_global_get) {
    const char* name = arg_string(args, 0);
    // Set first, so that each early return below answers undefined.
    value_set_undefined(&result);
    const int32_t builtin = builtin_variable_find(name);
    if (builtin >= 0) {
        // Built-ins below the first global id belong to instances. None is at hand here, so they
        // read as undefined and their getter is not called with a null instance.
        if (builtin >= builtin_global_first_id()) {
            const RVariableRoutine* entry = builtin_variable_entry(builtin);
            if (entry != nullptr && entry->getter != nullptr)
                entry->getter(nullptr, ARRAY_INDEX_NONE, &result);
        }
        return;
    }
    const int32_t slot = Variable_FindObjectSlot(g_hot.code.global_object(), name);
    if (slot < 0 || existing_slot(g_hot.code.global_object(), slot) == nullptr) return;
    // Globals are addressed by variable id, not by slot: slot 7 is passed as VARIABLE_ID_BASE + 7.
    // After a failed read the result is set again, in case it was touched.
    if (!global_variable_get(VARIABLE_ID_BASE + slot, ARRAY_INDEX_NONE, &result))
        value_set_undefined(&result);
}

BUILTIN_ROUTINE(variable_global_set) {
    const char* name = arg_string(args, 0);
    const int32_t builtin = builtin_variable_find(name);
    if (builtin >= 0) {
        // Writing an instance built-in by this route does nothing; it does not create a global of
        // that name.
        if (builtin >= builtin_global_first_id()) write_builtin(builtin, nullptr, &args[1]);
        return;
    }
    if (g_hot.code.global_object() == nullptr) return;
    // Unlike the read, a write adds the slot when the name is new.
    const int32_t slot = Variable_FindOrAddObjectSlot(g_hot.code.global_object(), name);
    if (slot >= 0) global_variable_set(VARIABLE_ID_BASE + slot, ARRAY_INDEX_NONE, &args[1]);
}

// Unlike the other instance functions, this one takes any target the iterator accepts, and answers
// true at the first live instance that has the variable.
BUILTIN_ROUTINE(variable_instance_exists) {
    const int32_t target = arg_int32(args, 0);
    const char* name = arg_string(args, 1);
    TargetIterator it;
    with_iterator_init(&it, target, self, other, false);
    for (CInstance* instance = with_iterator_current(&it); instance != nullptr;
         with_iterator_next(&it), instance = with_iterator_current(&it)) {
        if (!instance->is_live()) continue;
        if (has_variable(instance, instance, name)) {
            result_set_bool(result, true);
            return;
        }
    }
    result_set_bool(result, false);
}

BUILTIN_ROUTINE(variable_instance_get) {
    CInstance* instance = instance_by_id(arg_int32(args, 0));
    const char* name = arg_string(args, 1);
    value_set_undefined(&result);
    if (instance == nullptr) return;
    const int32_t builtin = builtin_variable_find(name);
    if (builtin >= 0) {
        const RVariableRoutine* entry = builtin_variable_entry(builtin);
        if (entry != nullptr && entry->getter != nullptr) entry->getter(instance, ARRAY_INDEX_NONE, &result);
        return;
    }
    const int32_t slot = Variable_FindObjectSlot(instance, name);
    // Once the name has a slot number the list is not searched, so a slot that is missing or unset
    // leaves the result undefined.
    if (slot >= 0) {
        const ScriptValue* value = existing_slot(instance, slot);
        if (is_set(value)) value_assign(&result, value);
        return;
    }
    if (instance->variables() == nullptr) return;
    if (const VariableNode* node = instance->variables()->find_by_name(name))
        value_assign(&result, &node->value);
}

BUILTIN_ROUTINE(variable_instance_set) {
    CInstance* instance = instance_by_id(arg_int32(args, 0));
    const char* name = arg_string(args, 1);
    if (instance == nullptr) return;
    const int32_t builtin = builtin_variable_find(name);
    if (builtin >= 0) {
        write_builtin(builtin, instance, &args[2]);
        return;
    }
    const int32_t slot = Variable_FindOrAddObjectSlot(instance, name);
    if (slot >= 0) {
        ScriptValue* target = instance->get_slot(slot);
        if (target != nullptr) value_set_indexed(target, &args[2], ARRAY_INDEX_NONE);
        return;
    }
    // Reached only when no slot could be found or added. An existing list entry is overwritten,
    // but a new one is not created.
    if (instance->variables() == nullptr) return;
    if (VariableNode* node = instance->variables()->find_by_name(name)) value_assign(&node->value, &args[2]);
}

BUILTIN_ROUTINE(variable_instance_get_names) {
    CInstance* instance = instance_by_id(arg_int32(args, 0));
    value_set_undefined(&result);
    // The array is made before the instance check, so an unknown id answers an empty array, not
    // undefined.
    result.array = shared_array_new(&result);
    result.kind = VALUE_ARRAY;
    if (instance == nullptr) return;
    int32_t count = 0;
    if (instance->variables() != nullptr) {
        VariableListIterator iterator{nullptr, instance->variables()->buckets,
                                      instance->variables()->buckets + CVariableList::kBucketCount};
        // The iterator starts with a null node, so it must be advanced once before the first node
        // can be read.
        for (bucket_iter_next(&iterator); iterator.node != nullptr; bucket_iter_next(&iterator)) {
            const VariableNode* node = iterator.node;
            if (!is_set(&node->value)) continue;
            // List keys are either the name itself or a numeric variable id, which has to be
            // turned back into a name.
            if (node->key.kind_of() == VALUE_STRING)
                append(result, &count, value_get_text(&node->key));
            else
                append(result, &count, Variable_GetName(nullptr, SCOPE_INSTANCE, node->key.i32));
        }
    }
    // Slot names continue the same count: after two names from the list, the first set slot lands
    // at index 2. Built-ins are not listed.
    instance->for_each_slot([&](int32_t slot, const ScriptValue& value) {
        if (is_set(&value))
            append(result, &count, Variable_GetName(nullptr, SCOPE_INSTANCE, VARIABLE_ID_BASE + slot));
    });
}
