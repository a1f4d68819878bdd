#pragma once
// Scope chains of interpreted code: a variable is looked up in the running code's own storage
// (its locals, or the global object's slots), then in the objects its scope links reach (the
// locals objects of enclosing functions, the runtime's built-ins object). Argument scopes name an
// element of the arguments object of the locals some scopes up.

#include <cstdint>

#include "engine/code/script_value.h"

class VQObjectBase;

struct ScopeChain {
    ScriptValue* own;          // the running code's own slot of the variable; null when it has none
    VQObjectBase* own_object;  // the object holding `own`, when there is one (a getter's this)
    VQObjectBase* parents;     // the first object past the own storage; null at the chain's end
    int32_t names;             // SCOPE_LOCAL or SCOPE_GLOBAL: how variable lists name the id
    const char* code_name;     // the running code (names of locals)
};

// The first value along the chain that is set; a getter found there runs. For the global chain a
// name held nowhere that is a built-in function reads as a function object of it. False when no
// object holds the variable.
bool scope_chain_get(const ScopeChain& chain, int32_t id, int32_t index, ScriptValue* out);
// Stores into the first holder along the chain (a setter found there runs), else into the own
// slot. False when there is neither.
bool scope_chain_set(const ScopeChain& chain, int32_t id, int32_t index, const ScriptValue* value);
// Removes the variable from its first holder along the chain.
// Stores into a slot of a chain: it keeps its attributes, an unset one gets all of them.
void scope_slot_store(ScriptValue* target, const ScriptValue* value, int32_t index);

enum class ScopeDelete { kNoHolder, kRefused, kDeleted };
ScopeDelete scope_chain_delete(const ScopeChain& chain, int32_t id);

// The element `slot` of the arguments object kept in slot 0 of the locals `depth` scopes up
// (`own_first` is the running code's own slot 0, `parents` its first enclosing locals). Null when
// that scope or its arguments object does not exist; an element past the store reads undefined
// from `past_end` unless `grow` makes room for it.
ScriptValue* argument_scope_slot(ScriptValue* own_first, VQObjectBase* parents, int32_t depth, int32_t slot,
                                 bool grow, ScriptValue* past_end);
