/*
 * Resolves variable ids of interpreted code and finds elements of the arguments objects of
 * enclosing functions. Reading, storing and deleting share one lookup, find_holder, so they agree
 * on which object holds a variable; it treats an unset value as absent. Each operation then deals
 * with accessors, attributes or removal itself.
 */
#include "engine/interpreter/bytecode_scopes.h"

#include "engine/code/function_table.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/interpreter/calls.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_intrinsics.h"
#include "engine/script_object/js_object.h"

namespace {

// The slot of an object with numbered slots, null past its count or when it has none.
ScriptValue* slot_of_id(VQObjectBase* o, int32_t id) {
    // Widening to 64 bits keeps a very negative id from overflowing the subtraction, and the range
    // check rejects it before the cast back.
    const int64_t slot = int64_t(id) - VARIABLE_ID_BASE;
    return slot >= 0 && slot < o->slot_count ? o->held_slot(int32_t(slot)) : nullptr;
}

const char* name_of(const ScopeChain& chain, int32_t id) {
    return Variable_GetName(chain.code_name, chain.names, id);
}

// The value an object of the chain holds for the variable: its slot when it has a slot array,
// else its named property; null when unset or absent.
ScriptValue* held_by(const ScopeChain& chain, VQObjectBase* o, int32_t id) {
    ScriptValue* v = nullptr;
    if (o->has_numbered_slots()) {
        v = slot_of_id(o, id);
    } else if (const char* name = name_of(chain, id)) {
        v = JS_FindOwnValue(o, name);
    }
    return v != nullptr && v->kind_of() != VALUE_UNSET ? v : nullptr;
}

// The first holder along the chain and its object.
ScriptValue* find_holder(const ScopeChain& chain, int32_t id, VQObjectBase** holder) {
    *holder = chain.own_object;
    // An unset own slot does not end the search, so an outer holder shows through it. When nothing
    // is found, holder still names the own object.
    if (chain.own != nullptr && chain.own->kind_of() != VALUE_UNSET) return chain.own;
    for (VQObjectBase* o = chain.parents; o != nullptr; o = o->scope()) {
        if (ScriptValue* v = held_by(chain, o, id)) {
            *holder = o;
            return v;
        }
    }
    return nullptr;
}

}  // namespace

bool scope_chain_get(const ScopeChain& chain, int32_t id, int32_t index, ScriptValue* out) {
    VQObjectBase* holder = nullptr;
    ScriptValue* found = find_holder(chain, id, &holder);
    if (found == nullptr) {
        if (chain.names != SCOPE_GLOBAL) return false;
        const char* name = name_of(chain, id);
        int32_t number = -1;
        if (name == nullptr || !Function_Find(name, &number)) return false;
        const RFunction* entry = Function_Entry(number);
        // Function_Find also numbers scripts and extension functions; a number without a table
        // entry reads as not found.
        if (entry == nullptr) return false;
        if (JS_IsIntrinsic(entry->routine))
            JS_NewNativeFunction(out, entry->routine, entry->argument_count);
        else
            JS_NewEngineFunction(out, entry->routine, entry->argument_count);
        return true;
    }
    if (JS_IsAccessorPair(found)) {
        JS_CallGetter(holder, out, found);
        return true;
    }
    return value_get_indexed(out, found, index);
}

bool scope_chain_set(const ScopeChain& chain, int32_t id, int32_t index, const ScriptValue* value) {
    VQObjectBase* holder = nullptr;
    ScriptValue* target = find_holder(chain, id, &holder);
    if (target == nullptr) target = chain.own;
    if (target == nullptr) return false;
    if (JS_IsAccessorPair(target)) {
        ScriptValue pair;
        // The setter is called through a copy of the pair, so the call does not depend on the
        // slot, which the setter's code may overwrite.
        value_assign(&pair, target);
        JS_CallSetter(holder, value, &pair);
        return true;
    }
    scope_slot_store(target, value, index);
    return true;
}

void scope_slot_store(ScriptValue* target, const ScriptValue* value, int32_t index) {
    // Read before the write, since value_set_indexed may change the flags along with the value.
    const uint32_t attributes =
        target->kind_of() == VALUE_UNSET ? JS_ATTRIBUTES : target->flags & JS_ATTRIBUTES;
    value_set_indexed(target, value, index);
    target->flags = (target->flags & ~JS_ATTRIBUTES) | attributes;
}

ScopeDelete scope_chain_delete(const ScopeChain& chain, int32_t id) {
    VQObjectBase* holder = nullptr;
    ScriptValue* found = find_holder(chain, id, &holder);
    if (found == nullptr) return ScopeDelete::kNoHolder;
    if ((found->flags & JS_CONFIGURABLE) == 0) return ScopeDelete::kRefused;
    // The own slot is tested first because holder may be null for it. Numbered slots are found by
    // position, so they are marked unset instead of being removed, and later lookups pass over
    // them.
    if (found == chain.own || holder->has_numbered_slots()) {
        JS_SetUnset(found);
        return ScopeDelete::kDeleted;
    }
    // A named property: its node leaves the holder's list.
    const char* name = name_of(chain, id);
    VariableNode* node =
        holder->variables() != nullptr && name != nullptr ? holder->variables()->find_by_name(name) : nullptr;
    // The address check ensures that the node removed is the one the lookup found.
    if (node != nullptr && &node->value == found)
        holder->variables()->remove_node(node);
    else
        JS_SetUnset(found);
    return ScopeDelete::kDeleted;
}

ScriptValue* argument_scope_slot(ScriptValue* own_first, VQObjectBase* parents, int32_t depth, int32_t slot,
                                 bool grow, ScriptValue* past_end) {
    ScriptValue* callee = own_first;
    VQObjectBase* o = parents;
    // Each step takes slot 0 of the current locals and then moves outward: depth 0 keeps
    // own_first, depth 1 reads from parents, depth 2 from the scope of parents.
    for (int32_t d = depth; d > 0; --d) {
        if (o == nullptr) return nullptr;
        callee = o->slot_count > 0 ? o->get_slot(0) : nullptr;
        o = o->scope();
    }
    if (callee == nullptr || !JS_IsObjectValue(callee)) return nullptr;
    VQObjectBase* store = JS_SlotObject(callee->object, 1);
    if (store == nullptr || slot < 0) return nullptr;
    // With two elements stored, slot 5 goes to get_slot when grow is set; otherwise the caller's
    // past_end is reset to undefined and returned, leaving the store as it was.
    if (slot < store->slot_count || grow) return store->get_slot(slot);
    value_set_undefined(past_end);
    return past_end;
}
