/*
 * Executes script bytecode one instruction at a time on an explicit value stack. An entry point
 * such as vm_execute builds a VmActivation, enter fills it from the code object, execute links it
 * into g_interpreter.run, and run dispatches instructions until the position reaches the end of
 * the code or the activation is stopped. Variable instructions decode their operand into an
 * Access, take a member's holder and key off the stack, then read or store by scope. A call to
 * bytecode nests another activation and pushes its result on the caller's stack. Errors set a
 * stopped flag outward along the activations, so helpers test a.stopped or js_thrown after popping
 * or calling out, before they push anything.
 */
#include "engine/interpreter/bytecode_interpreter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/builtin_call.h"
#include "engine/code/bytecode_breakpoints.h"
#include "engine/code/bytecode_buffer.h"
#include "engine/code/bytecode_entries.h"
#include "engine/code/bytecode_format.h"
#include "engine/code/bytecode_listing.h"
#include "engine/code/bytecode_operators.h"
#include "engine/code/code_object.h"
#include "engine/code/consoles.h"
#include "engine/code/debugger_hooks.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/gc_collect.h"
#include "engine/code/script_value.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_names.h"
#include "engine/interpreter/bytecode_object_operators.h"
#include "engine/interpreter/bytecode_scopes.h"
#include "engine/interpreter/calls.h"
#include "engine/interpreter/interpreter_state.h"
#include "engine/interpreter/with_iterator.h"
#include "engine/object/instance.h"
#include "engine/object/object_table.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "engine/variable/global_variables.h"
#include "engine/variable/variable_access.h"
#include "platform/window/game_window.h"
#include "platform/window/message_box.h"
#include "platform/window/process_messages.h"

namespace {

// The call id whose first argument is the index of the script to run. call_instruction has to test
// it before the id range that maps straight to scripts.
constexpr int32_t kScriptExecute = 499999;
// Members of a runtime object value on the stack: by the variable's name, or by a key value.
constexpr int32_t kScopeMember = -9;
constexpr int32_t kScopeKey = -10;

// One entry per with-block the activation has entered, pushed by push_env and popped by pop_env. A
// block that found no instance gets an entry too, so the popenv reached by the skip still has
// something to close.
struct WithFrame {
    WithIterator it;
    bool open;  // false: the block runs for no instance
};

}  // namespace

// One run of a routine or script call; g_interpreter.run.active is the innermost.
struct VmActivation {
    CCode* code = nullptr;
    VMBuffer* buffer = nullptr;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    // The back is the top. push refuses to grow it past kVmMaxStackItems, and pop reports an error
    // when it is empty.
    std::vector<ScriptValue> stack;
    // Indexed by variable id minus VARIABLE_ID_BASE. enter marks the slots unset, which is how a
    // read before the first store is noticed.
    std::vector<ScriptValue> locals;
    // The locals as an object, for code whose variables are reached through scope chains: made
    // for a call of a function value (its parent the scope the function closed over), or when a
    // function made here closes over them. Null: the plain list above holds the locals.
    VQObjectBase* locals_object = nullptr;
    // Owns locals_object until a closure captures it. When locals_object is set and this is null,
    // the object runtime already keeps the object.
    std::unique_ptr<VQObjectBase> owned_locals;
    // execute publishes a pointer to these elements as the current script arguments, so the vector
    // must not change size while the activation runs.
    std::vector<ScriptValue> arguments;
    std::vector<WithFrame> withs;
    CompiledCallRecord record{};
    CurrentArguments saved_arguments;
    VmActivation* outer = nullptr;
    ScriptValue returned;
    // Offset of the next instruction. The loop moves it past the running instruction before
    // dispatch, so a handler that sets it redirects the run, and setting it to size ends the run.
    uint32_t position = 0;
    // Offset of the running instruction. Branch distances, source lines and breakpoint lookups are
    // all taken from here, not from position.
    uint32_t current = 0;
    bool has_returned = false;
    // Tested by the loop before the next instruction is fetched. An entry point hands out no
    // result from a stopped activation.
    bool stopped = false;
    // Set when a breakpoint was hit: after the next instruction has run, the breakpoints are armed
    // again.
    bool rearm = false;
    // A run of debugger code: an error stops it and nothing outside it.
    bool barrier = false;
};

namespace {

// The source line of the running instruction for the call-stack record (line from 0, -1 unknown).
void note_line(VmActivation& a) {
    const CCode* c = a.code;
    const int line =
        c != nullptr ? debug_info_source_line(c->debug_info, c->text.c_str(), a.current, nullptr) : -1;
    a.record.line = line > 0 ? line - 1 : -1;
}

// Marks activations from the innermost outward, up to and including the first barrier. Without a
// barrier the whole chain ends; with one, the script that the debugger interrupted keeps running.
void stop_all() {
    for (VmActivation* a = g_interpreter.run.active; a != nullptr; a = a->outer) {
        a->stopped = true;
        if (a->barrier) break;
    }
}

// Every interpreter error ends the run (a fatal report unwinds it; a silenced or captured one
// stops it at the next instruction).
void fail(const char* text) {
    // The record may still hold the line of an earlier call, or -1, so it is brought up to date
    // before the error is reported.
    if (g_interpreter.run.active != nullptr) note_line(*g_interpreter.run.active);
    // The flags go up before the report, because a fatal report unwinds instead of returning and
    // nothing after it would run.
    stop_all();
    vm_runtime_error("%s", text);
}

template <class... A>
void failf(const char* format, A... args) {
    // Longer messages are cut at 1023 characters. The finished text goes through fail, which
    // prints it with "%s", so a percent sign in a variable name is not taken for a format.
    char text[1024];
    std::snprintf(text, sizeof(text), format, args...);
    fail(text);
}

// Ends the run when calls nest too deep. This does not go through the error report: it sets a
// flag, stops the chain and writes the routine's name to the console, with a dialog only when
// dialogs are enabled, the engine is not headless and the window is up.
void overflow(const char* name) {
    // run_callee tests this and pushes no result while the chain winds down. The outermost
    // execute_run clears it for the next run.
    g_interpreter.run.overflow = true;
    stop_all();
    DebugConsole.Output("Stack overflow...\n%s\n", name != nullptr ? name : "");
    const ErrorChannelState& e = error_state();
    if (!e.headless && e.dialogs_enabled && window_video_started())
        message_box_show_error("Stack overflow...", name != nullptr ? name : "");
}

// ---- stack ----

bool push(VmActivation& a, ScriptValue&& v) {
    // With kVmMaxStackItems items already present, the new one is dropped and the run stopped; the
    // stack itself stays as it was.
    if (a.stack.size() >= kVmMaxStackItems) {
        fail("Stack overflow - too many items on the interpreter stack");
        return false;
    }
    a.stack.push_back(std::move(v));
    return true;
}

// Takes the top item; an empty stack is an error (the result is undefined).
ScriptValue pop(VmActivation& a) {
    // A value comes back even on underflow, so a caller may pop several operands in a row and test
    // a.stopped once afterwards.
    if (a.stack.empty()) {
        fail("Stack underflow - instruction reads past the start of the stack");
        return ScriptValue();
    }
    ScriptValue v(std::move(a.stack.back()));
    a.stack.pop_back();
    return v;
}

int32_t pop_int(VmActivation& a) {
    ScriptValue v = pop(a);
    return v.kind_of() == VALUE_INT32 ? v.i32 : value_to_int32(&v);
}

// ---- variables ----

struct Access {
    int32_t id;
    // ARRAY_INDEX_NONE means the variable as a whole, not an element of it.
    int32_t index;
    // A negative number selects one of the special scopes; zero or above is an object index or an
    // instance id.
    int32_t scope;
    // Scopes -9 and -10: the object value and the key, taken off the stack.
    ScriptValue holder;
    ScriptValue key;
};

bool is_member_scope(int32_t scope) {
    return scope == kScopeMember || scope == kScopeKey;
}

// Takes the object value (and for -10 the key below it) of a member access off the stack.
void take_holder(VmActivation& a, Access& x) {
    if (!is_member_scope(x.scope)) return;
    x.holder = pop(a);
    if (x.scope == kScopeKey) x.key = pop(a);
}

// An instruction without operand: the scope is the immediate, no index, no variable.
Access access_of_immediate(uint32_t word) {
    return Access{-1, ARRAY_INDEX_NONE, bytecode::immediate(word), {}, {}};
}

Access access_of(VmActivation& a, uint32_t word, uint32_t ref) {
    Access x{int32_t(ref & bytecode::kRefIdMask), ARRAY_INDEX_NONE, 0, {}, {}};
    // When both an index and a scope are on the stack, the index is the upper one, so it has to be
    // popped first. A reference marked whole has no index item at all.
    if ((ref & bytecode::kRefWhole) == 0) x.index = pop_int(a);
    // The immediate is 16 bits wide, so an instance id is stored as its distance from
    // INSTANCE_ID_BASE: an immediate of 5 with the instance flag set means instance
    // INSTANCE_ID_BASE + 5.
    if ((ref & bytecode::kRefImmediateScope) != 0)
        x.scope = bytecode::immediate(word) + ((ref & bytecode::kRefInstanceId) != 0 ? INSTANCE_ID_BASE : 0);
    else
        x.scope = pop_int(a);
    return x;
}

// Gives more than message text: scope -9 uses this name as the property to read, store or delete.
// Scopes other than the local and global ones look the id up among the instance names. The result
// is never null.
const char* variable_name(const VmActivation& a, int32_t scope, int32_t id) {
    const char* name =
        Variable_GetName(a.code != nullptr ? a.code->name : nullptr,
                         scope == TARGET_LOCAL || scope == bytecode::kScopeLocalChain     ? SCOPE_LOCAL
                         : scope == TARGET_GLOBAL || scope == bytecode::kScopeGlobalChain ? SCOPE_GLOBAL
                                                                                          : SCOPE_INSTANCE,
                         id);
    return name != nullptr ? name : "<unknown variable>";
}

// A user slot id the engine's tables can hold; a larger one is refused before any slot array grows.
bool user_slot_ok(int32_t id) {
    // Ids below VARIABLE_ID_BASE are built-in variables, for which 0 to 9999 is accepted here.
    if (id < VARIABLE_ID_BASE) return id >= 0 && id < 10000;
    const int32_t slot = id - VARIABLE_ID_BASE;
    // The id does not tell whether it belongs to an instance or a global, so the larger of the two
    // counts is the limit. With counts of 40 and 25, slots up to 39 pass; with both at 0, slot 0
    // still does.
    return slot < std::max({Variable_InstanceCount(), Variable_GlobalCount(), 1});
}

// Returns null for an id outside the locals, a built-in id included. The pointer goes stale when
// vm_capture_locals moves the plain list into an object, so it must not be kept across a call.
ScriptValue* local_slot(VmActivation& a, int32_t id) {
    const int64_t slot = int64_t(id) - VARIABLE_ID_BASE;
    if (a.locals_object != nullptr)
        return slot >= 0 && slot < a.locals_object->slot_count ? a.locals_object->get_slot(int32_t(slot))
                                                               : nullptr;
    return slot >= 0 && slot < int64_t(a.locals.size()) ? &a.locals[size_t(slot)] : nullptr;
}

// ---- scope chains ----

bool is_chain_scope(int32_t scope) {
    // A range test: the global chain is its upper end and the argument scope its lower end, and
    // the local chain has to lie between them for reads and stores to reach the chain code.
    return scope <= bytecode::kScopeGlobalChain && scope >= bytecode::kScopeArguments;
}

// Null while the locals are a plain list; such an activation closes over nothing.
VQObjectBase* enclosing_scope(const VmActivation& a) {
    return a.locals_object != nullptr ? a.locals_object->scope() : nullptr;
}

// Gathers where a local lookup starts: this activation's own slot, null when the id has none here,
// and the scope that encloses it. a.code must be set.
ScopeChain local_chain(VmActivation& a, int32_t id) {
    return ScopeChain{local_slot(a, id), a.locals_object, enclosing_scope(a), SCOPE_LOCAL, a.code->name};
}

ScopeChain global_chain(const VmActivation& a, int32_t id) {
    // An id without a slot in the global object, or a missing global object, gives a null slot
    // here instead of an error; the lookup decides what that means.
    const int32_t slot = id - VARIABLE_ID_BASE;
    ScriptValue* own = g_hot.code.global_object() != nullptr && slot >= 0 && slot < Variable_GlobalCount()
                           ? g_hot.code.global_object()->get_slot(slot)
                           : nullptr;
    return ScopeChain{own, g_hot.code.global_object(),
                      g_hot.code.global_object() != nullptr ? g_hot.code.global_object()->scope() : nullptr,
                      SCOPE_GLOBAL, a.code->name};
}

// An argument scope reference: the depth in bits 15-8, the element in bits 7-0.
ScriptValue* argument_slot(VmActivation& a, int32_t id, bool grow, ScriptValue* past_end) {
    // The id is packed: 0x0203 asks for element 3 of the arguments two levels out. The arguments
    // object is found in local slot 0, where give_function_locals puts it.
    return argument_scope_slot(local_slot(a, VARIABLE_ID_BASE), enclosing_scope(a), (id >> 8) & 0xFF,
                               id & 0xFF, grow, past_end);
}

bool read_in_chain(VmActivation& a, const Access& x, ScriptValue* out) {
    if (x.scope == bytecode::kScopeArguments) {
        // Reads must not lengthen the arguments, so a place for an element past the end is lent
        // instead. It has to outlive the read below, since the returned pointer may refer to it.
        ScriptValue past_end;
        ScriptValue* v = argument_slot(a, x.id, false, &past_end);
        return v != nullptr && value_get_indexed(out, v, x.index);
    }
    return scope_chain_get(
        x.scope == bytecode::kScopeGlobalChain ? global_chain(a, x.id) : local_chain(a, x.id), x.id, x.index,
        out);
}

bool is_game_instance(const CInstance* who) {
    return who != nullptr && who->is_game_instance();
}

// A runtime object standing in for self or other (a with-block on a value, a method's self) is no
// instance to what needs one: null in its place.
CInstance* instance_or_none(CInstance* who) {
    return is_game_instance(who) ? who : nullptr;
}

// Such an object has none of an instance's built-in variables: they are read and written without
// an instance.
CInstance* builtin_owner(CInstance* who, int32_t id) {
    return id < VARIABLE_ID_BASE ? instance_or_none(who) : who;
}

// Tells for scope -6, and for stores to scope -8, whether a name without an owner belongs to the
// global object. A built-in id does not, whatever its flag.
bool is_global(int32_t id) {
    return id >= VARIABLE_ID_BASE && global_flag_get(id);
}

// ---- members of runtime objects ----

// An exception thrown by the object runtime ends the run: one without handler has reported itself,
// one with a handler further out resumes there.
bool js_thrown() {
    // To be called after anything that can run object code. On true the activations are already
    // stopped, so the caller has to return without pushing a result.
    const JSExceptionState& s = js_exception_state();
    // Two states count: an exception on its way to a handler, and one still in flight that has no
    // handler. An exception that is neither lets the run go on.
    if (!s.unwinding && !(s.in_flight && s.handler_context == nullptr)) return false;
    stop_all();
    // Without a handler the exception is finished here and its state cleared. With one, the state
    // must survive, since the handler further out still needs it.
    if (s.handler_context == nullptr) JS_ExceptionReset();
    return true;
}

// The object a member access works on: an object as it is, a number, string or bool wrapped; the
// type error for anything else.
bool member_object(const ScriptValue& v, ScriptValue& object) {
    // On false a type error is already in flight, and the caller has to leave without using
    // object.
    if (JS_IsObjectValue(&v)) {
        value_assign(&object, &v);
        return true;
    }
    switch (v.kind_of()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_STRING:
        case VALUE_BOOL:
            if (F_JS_ToObject(&object, &v) == 0 && JS_IsObjectValue(&object)) return true;
            break;
        default:
            break;
    }
    // The conversion above may have thrown an error of its own; throwing again would replace it
    // with a less exact one.
    if (!JS_ExceptionUnwinding()) JS_ThrowTypeError("unable to convert to object");
    return false;
}

// The property name a key value stands for; false with the type error thrown when it has none.
bool key_name(const ScriptValue& key, ScriptValue& name, const char* failure) {
    if (JS_ToString(&name, &key) == 0 && name.kind_of() == VALUE_STRING) return true;
    // Converting a key can run the key object's own code, so an exception from there is left in
    // place.
    if (!JS_ExceptionUnwinding()) JS_ThrowTypeError(failure);
    return false;
}

// Scope -9 reads the member named as the variable, -10 the member the key names (an element of an
// array); getters run. An unset result stays unset for the caller to judge.
bool read_member(VmActivation& a, const Access& x, ScriptValue* out) {
    // Returns true even after throwing, because push_access asks js_thrown before it looks at the
    // result. False is kept for an index that the member's value could not serve.
    const uint32_t k = x.holder.kind_of();
    if (k == VALUE_UNDEFINED || k == VALUE_UNSET) {
        // A named member of an undefined or unset holder reads as undefined without an error. The
        // key form goes on to throw: a type error for undefined, a reference error for unset.
        if (x.scope == kScopeMember) {
            value_set_undefined(out);
            return true;
        }
        // A key access names the member by the key's text when it is one.
        const char* name = x.id == -1 && x.key.kind_of() == VALUE_STRING ? value_get_text(&x.key)
                                                                         : variable_name(a, x.scope, x.id);
        char text[512];
        std::snprintf(text, sizeof(text), "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown_object>",
                      name, x.id, x.index);
        if (k == VALUE_UNDEFINED)
            JS_ThrowTypeError(text);
        else
            JS_ThrowReferenceError(text);
        value_set_undefined(out);
        return true;
    }
    ScriptValue object;
    if (!member_object(x.holder, object)) return true;
    ScriptValue member;
    // Starts as unset so that a missing member can be told from one that holds undefined.
    member.kind = VALUE_UNSET;
    if (x.scope == kScopeMember) {
        JS_Get(object.object, &member, variable_name(a, x.scope, x.id));
    } else if (JS_ClassIs(object.object, "Array")) {
        // An array is given the key value as it is. Other objects are searched by the key's text,
        // so there the number 3 and the string "3" name the same member.
        JS_GetMemberByKey(&object, &x.key, &member);
    } else {
        ScriptValue name;
        if (!key_name(x.key, name, "unable to convert key to a string")) return true;
        JS_Get(object.object, &member, value_get_text(&name));
    }
    // The index is applied only to a member that exists; a missing one goes back unset for
    // push_access to judge.
    if (x.index == ARRAY_INDEX_NONE || member.kind_of() == VALUE_UNSET) {
        value_assign(out, &member);
        return true;
    }
    return value_get_indexed(out, &member, x.index);
}

// Scope -9 stores into the member named as the variable, -10 into the member the key names;
// setters run, a missing member is added.
void store_member(VmActivation& a, const Access& x, ScriptValue& value) {
    ScriptValue object;
    if (!member_object(x.holder, object)) return;
    ScriptValue key_text;
    const char* name = nullptr;
    if (x.scope == kScopeMember) {
        name = variable_name(a, x.scope, x.id);
    } else {
        if (!key_name(x.key, key_text, "could not convert array-style access key to a string")) return;
        name = value_get_text(&key_text);
    }
    // Looks at the object's own members: a setter found here is called directly, while a plain
    // store goes through JS_Put.
    ScriptValue* member = JS_FindOwnValue(object.object, name);
    if (member != nullptr && JS_IsAccessorPair(member)) {
        // The pair is copied before the call, so the call does not depend on a slot that the
        // setter's own code might remove or overwrite.
        ScriptValue pair;
        value_assign(&pair, member);
        JS_CallSetter(object.object, &value, &pair);
        return;
    }
    if (x.index == ARRAY_INDEX_NONE) {
        JS_Put(object.object, &value, name, false);
        return;
    }
    // Storing element 2 of a member that does not exist yet takes two steps: the member is added
    // as undefined, then looked up again so that value_set_indexed has a slot to work on.
    if (member == nullptr) {
        ScriptValue nothing;
        value_set_undefined(&nothing);
        JS_Put(object.object, &nothing, name, false);
        member = JS_FindOwnValue(object.object, name);
    }
    if (member != nullptr) value_set_indexed(member, &value, x.index);
}

// False means the variable could not be reached. True with out still unset means it was reached
// but holds nothing yet, and push_access words that as a different error.
bool read_variable(VmActivation& a, const Access& x, ScriptValue* out) {
    switch (x.scope) {
        case kScopeMember:
        case kScopeKey:
            return read_member(a, x, out);
        case TARGET_SELF:
            return variable_get(builtin_owner(a.self, x.id), x.id, x.index, out);
        case TARGET_OTHER:
            return variable_get(builtin_owner(a.other, x.id), x.id, x.index, out);
        case TARGET_GLOBAL:
            if (x.id >= VARIABLE_ID_BASE) return global_variable_get(x.id, x.index, out);
            return variable_get(nullptr, x.id, x.index, out);
        // Scope -6 goes to the global object when the id is flagged global, and to self otherwise.
        case -6:
            return is_global(x.id) ? global_variable_get(x.id, x.index, out)
                                   : variable_get(builtin_owner(a.self, x.id), x.id, x.index, out);
        case TARGET_LOCAL:
        case -8: {
            ScriptValue* slot = local_slot(a, x.id);
            // The two scopes differ on an unset slot: the local scope takes it, which ends in the
            // "not set" error, while scope -8 goes on to look for a variable of self with the same
            // id.
            if (slot != nullptr && (x.scope == TARGET_LOCAL || slot->kind != VALUE_UNSET))
                return value_get_indexed(out, slot, x.index);
            return x.scope == -8 && variable_get(builtin_owner(a.self, x.id), x.id, x.index, out);
        }
        case bytecode::kScopeGlobalChain:
        case bytecode::kScopeLocalChain:
        case bytecode::kScopeArguments:
            return read_in_chain(a, x, out);
        case TARGET_NOONE:
            // The mark lets push_access report a missing instance in place of a general read
            // failure.
            variable_no_instance_mark();
            return false;
        case -14:
            return true;
        default:
            // An object index, an instance id or "all" is resolved by the target lookup; the other
            // negative scopes fail.
            if (x.scope == TARGET_ALL || x.scope >= 0)
                return variable_get_on_target(x.scope, x.id, x.index, out);
            return false;
    }
}

// Reads the variable (or member) the access describes and pushes it.
void push_access(VmActivation& a, Access& x) {
    take_holder(a, x);
    if (a.stopped) return;
    // Two kinds of access skip the id check: a key access without a variable has id -1, and the
    // chain scopes either pack other numbers into the id or check their slots themselves.
    if (!(x.scope == kScopeKey && x.id == -1) && !is_chain_scope(x.scope) && !user_slot_ok(x.id))
        return failf("Push :: Execution Error - variable id %d out of range", x.id);
    ScriptValue value;
    value.kind = VALUE_UNSET;
    // This mark and the index error are shared state that an earlier access may have left set.
    // Clearing both right before the read ties whatever is found afterwards to this variable.
    variable_no_instance_clear();
    array_index_error().flag = 0;
    const bool read = read_variable(a, x, &value);
    // Has to come before the result is looked at, since a member read returns true even when it
    // threw.
    if (js_thrown()) return;
    // In script object mode a missing member reads as undefined. Outside it the value stays unset
    // and ends in the "not set" error below.
    if (is_member_scope(x.scope) && script_object_mode() && value.kind_of() == VALUE_UNSET)
        value_set_undefined(&value);
    if (!read) {
        const char* name = variable_name(a, x.scope, x.id);
        // The most exact cause is reported first: a bad index with its bounds, then a missing
        // instance, then the general failure.
        if (array_index_error().flag != 0) {
            const ArrayIndexError& e = array_index_error();
            return failf(
                "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", e.row,
                e.column, e.row_count, e.row_length, x.scope, name, x.id, x.index);
        }
        if (variable_no_instance())
            return failf("Unable to find any instance for object index '%d' name '%s'", x.scope,
                         Object_GetName(x.scope));
        const int32_t shown = x.scope == TARGET_SELF && is_game_instance(a.self) ? a.self->id : x.scope;
        return failf("Push :: Execution Error - Variable Get %d.%s(%d, %d)", shown, name, x.id, x.index);
    }
    if (value.kind == VALUE_UNSET) {
        CInstance* owner = x.scope == TARGET_SELF ? a.self : x.scope == TARGET_OTHER ? a.other : nullptr;
        const char* object = is_game_instance(owner) ? Object_GetName(owner->object_index)
                             : x.scope >= 0          ? target_object_name(x.scope)
                                                     : "<unknown_object>";
        return failf("Variable %s.%s(%d, %d) not set before reading it.", object,
                     variable_name(a, x.scope, x.id), x.id, x.index);
    }
    push(a, std::move(value));
}

void push_variable(VmActivation& a, uint32_t word, uint32_t ref) {
    Access x = access_of(a, word, ref);
    // access_of may have popped from an empty stack; in that case the access describes nothing and
    // must not be read.
    if (!a.stopped) push_access(a, x);
}

void refused_set(const VmActivation& a, const Access& x) {
    // An index error explains the refusal exactly, so it comes before the guess that the variable
    // is read-only. Callers clear the flag before the store, or it could stem from an earlier
    // access.
    if (array_index_error().flag != 0) {
        const ArrayIndexError& e = array_index_error();
        return failf("Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                     e.row, e.column, e.row_count, e.row_length, x.scope, variable_name(a, x.scope, x.id),
                     x.id, x.index);
    }
    failf("Pop :: Execution Error - Variable set failed %s - read only variable?",
          variable_name(a, x.scope, x.id));
}

void store_in_chain(VmActivation& a, const Access& x, const ScriptValue& value) {
    if (x.scope == bytecode::kScopeArguments) {
        ScriptValue* element = argument_slot(a, x.id, true, nullptr);
        if (element == nullptr)
            return failf("Unable to find any instance for argument scope '%d / %d'", x.id & 0xFF,
                         (x.id >> 8) & 0xFF);
        scope_slot_store(element, &value, x.index);
        return;
    }
    array_index_error().flag = 0;
    const bool ok =
        scope_chain_set(x.scope == bytecode::kScopeGlobalChain ? global_chain(a, x.id) : local_chain(a, x.id),
                        x.id, x.index, &value);
    if (js_thrown()) return;
    if (!ok || array_index_error().flag != 0) refused_set(a, x);
}

void store_variable(VmActivation& a, const Access& x, ScriptValue& value) {
    // A setter may have thrown. js_thrown is called for its effect of stopping the run, and its
    // answer is not needed because nothing follows.
    if (is_member_scope(x.scope)) {
        store_member(a, x, value);
        js_thrown();
        return;
    }
    if (is_chain_scope(x.scope)) return store_in_chain(a, x, value);
    if (!user_slot_ok(x.id)) return failf("Pop :: Execution Error - variable id %d out of range", x.id);
    array_index_error().flag = 0;
    bool ok = true;
    switch (x.scope) {
        case TARGET_SELF:
        case TARGET_OTHER:
            ok = variable_set(builtin_owner(x.scope == TARGET_SELF ? a.self : a.other, x.id), x.id, x.index,
                              &value);
            break;
        case TARGET_GLOBAL:
        global:
            if (x.id >= VARIABLE_ID_BASE)
                global_variable_set(x.id, x.index, &value);
            else
                ok = variable_set(nullptr, x.id, x.index, &value);
            break;
        case -6:
        case -8:
            // A name flagged global is stored in the global object and shares that case's code;
            // otherwise it becomes a variable of self.
            if (is_global(x.id)) goto global;
            ok = variable_set(builtin_owner(a.self, x.id), x.id, x.index, &value);
            break;
        case TARGET_LOCAL: {
            ScriptValue* slot = local_slot(a, x.id);
            if (slot == nullptr)
                return failf("Pop :: Execution Error - local variable %d out of range", x.id);
            value_set_indexed(slot, &value, x.index);
            break;
        }
        default:
            if (x.scope >= 0) {
                // Built-in variables that cannot be set are refused before the write, because the
                // write to a target gives no answer that could tell it afterwards.
                const RVariableRoutine* entry = x.id < 10000 ? builtin_variable_entry(x.id) : nullptr;
                if (entry != nullptr && !entry->settable) return refused_set(a, x);
                // No instance is reported by the target write itself.
                variable_set_on_target(x.scope, x.id, x.index, &value);
                if (array_index_error().flag != 0) refused_set(a, x);
                return;
            }
            return failf("Pop :: Execution Error - Variable references invalid object (%d).%s", x.scope,
                         variable_name(a, x.scope, x.id));
    }
    if (!ok || array_index_error().flag != 0) refused_set(a, x);
}

// The value a popped item stores: plain i items become reals; l items stay int64 only in the v form.
void value_for_store(ScriptValue& v, int declared, bool value_form) {
    // An int32 5 declared as int is stored as the real 5.0. An int64 7 declared as long stays an
    // int64 in the v form and becomes 7.0 otherwise. A value declared with another type, such as
    // kVar, keeps the kind it has.
    if (declared == bytecode::kInt || declared == bytecode::kImmediate || declared == bytecode::kDouble ||
        declared == bytecode::kFloat) {
        if (v.kind_of() == VALUE_INT32) value_set_real(&v, double(v.i32));
    } else if (declared == bytecode::kLong && !value_form) {
        if (v.kind_of() == VALUE_INT64) value_set_real(&v, double(v.i64));
    }
}

// A delete through a scope chain: a local goes when its first holder lets it (false when none
// holds it), a global unless its holder refuses; an argument is never deleted.
bool delete_in_chain(VmActivation& a, const Access& x) {
    if (x.scope == bytecode::kScopeLocalChain)
        return scope_chain_delete(local_chain(a, x.id), x.id) == ScopeDelete::kDeleted;
    if (x.scope == bytecode::kScopeGlobalChain)
        return scope_chain_delete(global_chain(a, x.id), x.id) != ScopeDelete::kRefused;
    return false;
}

// The unset form of `pop`: a local of the running code becomes undefined; the slot that holds the
// arguments object stays.
void unset_instruction(VmActivation& a, uint32_t word, const uint8_t* operand) {
    if (!bytecode::has_operand(word)) return fail("Pop :: Execution Error - Instruction malformed");
    const Access x = access_of(a, word, bytecode::read_word(operand));
    if (a.stopped) return;
    if (x.scope != bytecode::kScopeLocalChain) return fail("Pop :: Execution Error - Instruction malformed");
    if (x.id == VARIABLE_ID_BASE) return;
    if (ScriptValue* slot = local_slot(a, x.id)) value_set_undefined(slot);
}

// The delete form of `pop`: deletes a member of an object value (pushing the object's answer) or
// answers whether a local is undefined.
void delete_instruction(VmActivation& a, uint32_t word, const uint8_t* operand) {
    Access x = bytecode::has_operand(word) ? access_of(a, word, bytecode::read_word(operand))
                                           : access_of_immediate(word);
    take_holder(a, x);
    if (a.stopped) return;
    ScriptValue answer;
    if (x.scope == TARGET_LOCAL) {
        const ScriptValue* slot = local_slot(a, x.id);
        // Nothing is removed from a plain local; the instruction still pushes its one answer, so
        // the code after it finds the stack as it expects.
        JS_SetBool(&answer, slot != nullptr && slot->kind_of() == VALUE_UNDEFINED);
        push(a, std::move(answer));
        return;
    }
    if (is_chain_scope(x.scope)) {
        JS_SetBool(&answer, delete_in_chain(a, x));
        if (!js_thrown()) push(a, std::move(answer));
        return;
    }
    if (!is_member_scope(x.scope)) return fail("Pop :: Execution Error - Instruction malformed");
    // Tested before the conversion to an object, which would report a type error where an unset
    // holder calls for a reference error.
    if (x.holder.kind_of() == VALUE_UNSET) {
        JS_ThrowReferenceError("Cannot find variable to delete");
        js_thrown();
        return;
    }
    ScriptValue object;
    ScriptValue key_text;
    const char* name = nullptr;
    // member_object only throws; js_thrown turns that into a stop of the run.
    if (!member_object(x.holder, object)) {
        js_thrown();
        return;
    }
    if (x.scope == kScopeMember) {
        name = variable_name(a, x.scope, x.id);
    } else if (key_name(x.key, key_text, "could not convert array-style access key to a string")) {
        name = value_get_text(&key_text);
    } else {
        js_thrown();
        return;
    }
    JS_Delete(object.object, &answer, name);
    // The object runtime may refuse the delete by throwing, and then no answer is pushed.
    if (js_thrown()) return;
    push(a, std::move(answer));
}

void pop_instruction(VmActivation& a, uint32_t word, const uint8_t* operand) {
    const int t1 = bytecode::type1(word), t2 = bytecode::type2(word);
    if (t1 == bytecode::kImmediate) {
        // Swap form: exchanges the top item with the one below when the distance is one item.
        const int d = 4 * int8_t(word & 0xFF), m = 4 * int8_t((word >> 8) & 0xFF);
        // The distance is encoded in bytes divided by 4, although this stack holds whole values: a
        // low byte of 4 means 16 bytes, which is one item of the default size. The second byte has
        // to be 0, and other distances are refused.
        const int size = bytecode::stack_size(t2) != 0 ? bytecode::stack_size(t2) : 16;
        if (d != size || m != 0 || a.stack.size() < 2)
            return fail("Pop :: Execution Error - Instruction malformed");
        std::swap(a.stack[a.stack.size() - 1], a.stack[a.stack.size() - 2]);
        return;
    }
    // The first type tells where the value lies relative to the index and scope operands, so just
    // these two forms can be decoded below.
    if (t1 != bytecode::kInt && t1 != bytecode::kVar)
        return fail("Pop :: Execution Error - Instruction malformed");
    if (t2 == bytecode::kDelete) return delete_instruction(a, word, operand);
    if (t2 == bytecode::kUnsetMark) return unset_instruction(a, word, operand);
    ScriptValue value;
    Access x{};
    if (!bytecode::has_operand(word)) {
        // `popv`: the value, then the object and key of the member it stores into.
        x = access_of_immediate(word);
        if (!is_member_scope(x.scope)) return fail("Pop :: Execution Error - Instruction malformed");
        // The value is the top item here; the holder and key under it are taken by take_holder
        // further down.
        value = pop(a);
    } else if (t1 == bytecode::kInt) {
        // For element 3 set to 7 with both operands on the stack, this form expects, from bottom
        // to top, scope, 3, 7. The other form expects 7, scope, 3, which is why the two pops
        // change places.
        value = pop(a);
        x = access_of(a, word, bytecode::read_word(operand));
    } else {
        x = access_of(a, word, bytecode::read_word(operand));
        value = pop(a);
    }
    // In each of the forms the object lies below the value, so it must not be taken earlier.
    take_holder(a, x);
    if (a.stopped) return;
    // popv has no reference word after it, so its flags count as zero.
    const uint32_t ref = bytecode::has_operand(word) ? bytecode::read_word(operand) : 0u;
    value_for_store(value, t2, t1 == bytecode::kVar);
    if ((ref & bytecode::kRefClearAttribute) != 0) value.flags &= ~2u;
    store_variable(a, x, value);
}

void push_constant(VmActivation& a, uint32_t word, const uint8_t* operand) {
    ScriptValue v;
    switch (bytecode::type1(word)) {
        case bytecode::kDouble: {
            double d;
            // Copied byte by byte, since the operand's place in the code need not be aligned for a
            // double.
            std::memcpy(&d, operand, 8);
            value_set_real(&v, d);
            break;
        }
        case bytecode::kFloat: {
            float f;
            std::memcpy(&f, operand, 4);
            value_set_real(&v, double(f));
            break;
        }
        case bytecode::kInt:
            bytecode::set_int32(v, int32_t(bytecode::read_word(operand)));
            break;
        case bytecode::kLong:
            // The low word comes first: the operand words 1 and 2 make 0x0000000200000001.
            bytecode::set_int64(v, int64_t(uint64_t(bytecode::read_word(operand)) |
                                           uint64_t(bytecode::read_word(operand + 4)) << 32));
            break;
        case bytecode::kBool:
            bytecode::set_bool(v, bytecode::read_word(operand) != 0);
            break;
        case bytecode::kString: {
            const std::string* text = bytecode_string(int32_t(bytecode::read_word(operand)));
            if (text == nullptr)
                return failf("Push :: Execution Error - string %u out of range",
                             bytecode::read_word(operand));
            text_create(&v, text->c_str());
            break;
        }
        case bytecode::kVar:
            // Not a constant but a variable read; push_access pushes the value, so the push at the
            // end must be skipped.
            return push_variable(a, word, bytecode::read_word(operand));
        case bytecode::kImmediate:
            bytecode::set_int32(v, bytecode::immediate(word));
            break;
        default:
            return fail("Push :: Execution Error - Instruction malformed");
    }
    push(a, std::move(v));
}

// The short form for a whole local: no index or scope is popped and no Access is built. An id
// without a slot and a slot not yet set give the same error.
void push_local(VmActivation& a, const uint8_t* operand) {
    const int32_t id = int32_t(bytecode::read_word(operand) & bytecode::kRefIdMask);
    ScriptValue* slot = local_slot(a, id);
    if (slot == nullptr || slot->kind == VALUE_UNSET)
        return failf("local variable %s(%d, %d) not set before reading it.",
                     variable_name(a, TARGET_LOCAL, id), id, INT32_MIN);
    // A copy is pushed, so a later store to the local does not change the item on the stack.
    push(a, ScriptValue(*slot));
}

// The short form for a whole global, reading the global object's slot directly. A missing global
// object and an id outside the table end in the same error as an unset slot.
void push_global(VmActivation& a, const uint8_t* operand) {
    const int32_t id = int32_t(bytecode::read_word(operand) & bytecode::kRefIdMask);
    const int32_t slot = id - VARIABLE_ID_BASE;
    ScriptValue* value = g_hot.code.global_object() != nullptr && slot >= 0 && slot < Variable_GlobalCount()
                             ? g_hot.code.global_object()->get_slot(slot)
                             : nullptr;
    if (value == nullptr || value->kind == VALUE_UNSET)
        return failf("global variable name '%s' index (%d) not set before reading it.",
                     variable_name(a, TARGET_GLOBAL, id), id);
    push(a, ScriptValue(*value));
}

void push_builtin(VmActivation& a, const uint8_t* operand) {
    const int32_t id = int32_t(bytecode::read_word(operand) & bytecode::kRefIdMask);
    if (id >= builtin_variable_count())
        return failf("DoPushBuiltin :: variable index is out of range %d max is %d", id,
                     builtin_variable_count());
    ScriptValue v;
    // The read is made without an instance, so self plays no part in this instruction.
    variable_get(nullptr, id, ARRAY_INDEX_NONE, &v);
    push(a, std::move(v));
}

// The second byte of the word chooses the mode: zero duplicates items from the top, anything else
// exchanges two groups.
void dup_instruction(VmActivation& a, uint32_t word) {
    const uint32_t low = word & 0xFFFF;
    const size_t n = a.stack.size();
    if (((low >> 8) & 0xFF) == 0) {
        // Duplicate: the low byte + 1 items from the top, pushed in the same order.
        const size_t count = (low & 0xFF) + 1;
        if (count > n) return fail("DoDup :: Execution Error - item outside the stack");
        // n is the size before the loop, so the source positions hold while the stack grows: a
        // count of 2 turns a, b into a, b, a, b. The copy is made before the push, which may move
        // the stack's storage.
        for (size_t i = 0; i < count && !a.stopped; ++i) push(a, ScriptValue(a.stack[n - count + i]));
        return;
    }
    if (bytecode::type1(word) != bytecode::kVar) {
        stop_all();
        runtime_error("Argument type %d currently unhandled by DoDup swap mode", bytecode::type1(word));
        return;
    }
    // The low byte holds both group sizes. For 0x12, one item on top trades places with the two
    // below it: x, y, z with z on top becomes z, x, y.
    const size_t top = (low >> 4) & 15, below = low & 15;
    if (top + below > n) return fail("DoDup :: Execution Error - item outside the stack");
    // The top items end below the others.
    std::rotate(a.stack.end() - long(top + below), a.stack.end() - long(top), a.stack.end());
}

bool jump(VmActivation& a, uint32_t word) {
    // The distance counts 4-byte words from the branch itself, not from the instruction after it:
    // -3 at offset 40 leads to 28. 64-bit arithmetic keeps a large offset from wrapping round the
    // range test.
    const int64_t target = int64_t(a.current) + 4 * int64_t(bytecode::branch_offset(word));
    // The target must also be a place where the buffer knows an instruction; landing inside an
    // operand would run data as code.
    if (target < 0 || target > int64_t(a.size) || a.buffer->instruction_at(uint32_t(target)) < 0) {
        fail("Execution Error - branch outside the code");
        return false;
    }
    a.position = uint32_t(target);
    return true;
}

void count_branch() {
    // Goes on once in 4096 branches. Without it, a long loop would keep the window from handling
    // its messages and the debugger from being served.
    if ((++g_interpreter.run.branches & 4095u) != 0) return;
    if (window_video_started()) ProcessMessages();
    debugger_hooks().service_interpreted();
}

// ---- with ----

// A with-block on an object value runs once with the object as self.
void push_env_value(VmActivation& a) {
    ScriptValue target = pop(a);
    if (a.stopped) return;
    if (!JS_IsObjectValue(&target)) return fail("FOo");
    WithFrame frame{};
    // There is no list to step through; the iterator holds just the saved self and other that
    // with_end restores.
    frame.it = WithIterator{a.self, a.other, nullptr, nullptr};
    frame.open = true;
    a.withs.push_back(frame);
    // other has to take the old self before self is replaced.
    a.other = a.self;
    a.self = js_self(target.object);
}

void push_env(VmActivation& a, uint32_t word) {
    if ((word & bytecode::kPushEnvValue) != 0) return push_env_value(a);
    // The target is one number: an object index, an instance id or a special target. The global
    // and local targets name no instance to run for, so they are refused.
    const int32_t target = pop_int(a);
    if (a.stopped) return;
    if (target == TARGET_GLOBAL) return fail("Cannot use global in with statement");
    if (target == TARGET_LOCAL) return fail("Cannot use local in with statement");
    WithFrame frame{};
    const int32_t count = with_begin(&frame.it, &a.self, &a.other, target);
    frame.open = count > 0;
    if (count == 2) {
        // Two instances: the first gathered runs first.
        std::swap(a.self, frame.it.list[1]);
    }
    a.withs.push_back(frame);
    // The block is skipped: self and other go back to the saved pair, and the jump leads to the
    // popenv, which closes the frame pushed above.
    if (!frame.open) {
        a.self = frame.it.saved_self;
        a.other = frame.it.saved_other;
        jump(a, word);
    }
}

void pop_env(VmActivation& a, uint32_t word) {
    if (a.withs.empty()) return fail("popenv :: Execution Error - no with-block is open");
    WithFrame& frame = a.withs.back();
    // This form is for leaving the block early: it closes the frame without moving on to the next
    // instance.
    const bool exit_form = ((word >> 16) & 0xFF) == 0xF0;
    // While another instance is left, self moves to it and the jump goes back into the body; the
    // frame stays open for the next popenv.
    if (!exit_form && frame.open && with_next(&frame.it, &a.self)) {
        jump(a, word);
        return;
    }
    with_end(&frame.it, &a.self, &a.other);
    a.withs.pop_back();
}

void close_withs(VmActivation& a) {
    // Closed from the innermost outward, so self and other end up as they were before the
    // outermost block.
    while (!a.withs.empty()) {
        with_end(&a.withs.back().it, &a.self, &a.other);
        a.withs.pop_back();
    }
}

// ---- calls ----

void run(VmActivation& a);

// Arguments come off the stack in call order: the first is the top item.
std::vector<ScriptValue> take_arguments(VmActivation& a, int32_t count) {
    std::vector<ScriptValue> args;
    // Checked before the first pop, so a bad count leaves the stack untouched. The count comes
    // from a signed immediate and can be negative. The empty list returned here looks like a call
    // without arguments, so callers must test a.stopped.
    if (count < 0 || size_t(count) > a.stack.size()) {
        fail("DoCall :: Execution Error - arguments outside the stack");
        return args;
    }
    args.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) args.push_back(pop(a));
    return args;
}

bool enter(VmActivation& callee, CCode* code, CInstance* self, CInstance* other,
           std::vector<ScriptValue> arguments) {
    // Fills an activation without linking it; execute does that next. On false nothing has been
    // set up, and the chain that was running is stopped.
    if (g_interpreter.run.depth >= kVmMaxDepth) {
        overflow(code != nullptr ? code->name : nullptr);
        return false;
    }
    VMBuffer* buffer = code->code;
    buffer->prepare();
    callee.code = code;
    callee.buffer = buffer;
    callee.bytes = buffer->bytes.data();
    callee.size = buffer->size();
    callee.self = self;
    callee.other = other;
    // A negative start offset counts as the beginning of the code.
    callee.position = uint32_t(std::max(code->start_offset, 0));
    callee.arguments = std::move(arguments);
    // The buffer and the code object each give a count; taking the larger makes room for both.
    callee.locals.resize(size_t(std::max(buffer->locals_count, code->locals_count)));
    for (ScriptValue& l : callee.locals) l.kind = VALUE_UNSET;
    callee.stack.reserve(32);
    return true;
}

// Runs one activation inside the process-wide state and unlinks it afterwards.
void execute(VmActivation& a) {
    // The activation's address goes into the shared state, so it must stay where it is until this
    // returns.
    a.outer = g_interpreter.run.active;
    a.saved_arguments = script_current_arguments();
    a.record = CompiledCallRecord{nullptr, a.code->name != nullptr ? a.code->name : "", -1};
    // Undone in a destructor because a fatal error unwinds through run; otherwise the chain, the
    // depth and the call records would still refer to an activation that is gone.
    struct Unlink {
        VmActivation& a;
        ~Unlink() {
            close_withs(a);
            code_pop_call_record(a.record);
            script_set_current_arguments(a.saved_arguments);
            g_interpreter.run.active = a.outer;
            --g_interpreter.run.depth;
        }
    } unlink{a};
    ++g_interpreter.run.depth;
    g_interpreter.run.active = &a;
    code_push_call_record(a.record);
    // Script code that asks for the current arguments now sees this activation's; the caller's
    // were saved above and come back on the way out.
    script_set_current_arguments(CurrentArguments{a.arguments.data(), int32_t(a.arguments.size())});
    run(a);
}

// Runs a called activation; its result (real 0 without `ret`) replaces the call's arguments.
void run_callee(VmActivation& a, VmActivation& callee) {
    execute(callee);
    // The chain is already stopped by the overflow, so no result is pushed.
    if (g_interpreter.run.overflow) return;
    if (callee.has_returned)
        push(a, std::move(callee.returned));
    else
        push(a, ScriptValue(0.0));
}

// The bytecode of a function value made from a script, or null (a compiled or native function).
CCode* function_bytecode(VQObjectBase* function) {
    CScript* script = static_cast<CScript*>(JS_OwnPointer(function, "[[Call_Script]]"));
    if (script == nullptr) return nullptr;
    // A script with neither compiled code nor bytecode yet is linked the first time it is needed.
    if (script->compiled == nullptr && script->get_code() == nullptr) script->link_code();
    // A compiled routine takes precedence over bytecode, and the caller then has to call the
    // function through the object runtime.
    if (script->compiled != nullptr) return nullptr;
    CCode* code = script->get_code();
    return code != nullptr && code->code != nullptr && code->code->size() > 0 ? code : nullptr;
}

// A function value whose script is bytecode runs with its locals as an object: its parent is the
// scope the function closed over, and slot 0 holds the arguments object.
void give_function_locals(VmActivation& callee, VQObjectBase* function) {
    // Has to run between enter, which sizes the locals, and execute. At least one slot is made,
    // because slot 0 takes the arguments object even for code that declares no locals.
    callee.owned_locals =
        std::make_unique<VQObjectBase>(int32_t(std::max<size_t>(callee.locals.size(), 1)), VALUE_UNSET);
    callee.locals_object = callee.owned_locals.get();
    // From here on local_slot goes to the object, so the plain list is emptied.
    callee.locals.clear();
    const ScriptValue* scope = JS_FindOwnValue(function, "[[Scope]]");
    if (scope != nullptr && JS_IsObjectValue(scope)) callee.locals_object->set_scope(scope->object);
    if (script_object_mode()) {
        ScriptValue arguments;
        JS_CreateArgumentsObject(&arguments, function, int(callee.arguments.size()), callee.arguments.data(),
                                 false);
        ScriptValue* first = callee.locals_object->get_slot(0);
        value_assign(first, &arguments);
        first->flags = JS_ENUMERABLE | JS_WRITABLE;
    }
}

void call_function_bytecode(VmActivation& a, CCode* code, VQObjectBase* function, VQObjectBase* self,
                            std::vector<ScriptValue> args) {
    // Noted before the callee is entered, so the caller's record shows the line of the call while
    // the callee runs.
    note_line(a);
    VmActivation callee;
    // self is the object the function was called on, while other stays the caller's.
    if (!enter(callee, code, js_self(self), a.other, std::move(args))) return;
    give_function_locals(callee, function);
    run_callee(a, callee);
}

void call_script(VmActivation& a, int32_t index, std::vector<ScriptValue> args) {
    CScript* script = Script_Get(index);
    if (script == nullptr) return fail("call to non-existent script\n");
    if (script->compiled == nullptr && script->get_code() == nullptr) script->link_code();
    CCode* code = script->get_code();
    // A script without code is a valid call: its arguments are dropped and the call yields the
    // real 0.
    if (code == nullptr || code->code == nullptr || code->code->size() == 0) {
        push(a, ScriptValue(0.0));
        return;
    }
    note_line(a);
    VmActivation callee;
    // The script runs on the caller's self and other; a with-block it opens changes its own
    // activation's pair, not the caller's.
    if (!enter(callee, code, a.self, a.other, std::move(args))) return;
    run_callee(a, callee);
}

void call_builtin(VmActivation& a, int32_t id, std::vector<ScriptValue>& args) {
    const RFunction* entry = Function_Entry(id);
    if (entry == nullptr) return failf("DoCall :: Execution Error - function %d out of range", id);
    note_line(a);
    // Puts the built-in's name above the script's line in the call stack. The record lives in this
    // frame, so the guard below has to take it off even when the built-in unwinds.
    CompiledCallRecord record{nullptr, entry->name, -1};
    code_push_call_record(record);
    struct Pop {
        const CompiledCallRecord& record;
        ~Pop() { code_pop_call_record(record); }
    } pop{record};
    // One entry more than needed stays null, so the list has an element even for a call without
    // arguments. The entries point into args, which must not be resized before the call returns.
    std::vector<ScriptValue*> pointers(args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) pointers[i] = &args[i];
    ScriptValue result;
    call_builtin_by_id(a.self, a.other, result, int32_t(args.size()), id, pointers.data());
    push(a, std::move(result));
}

void call_instruction(VmActivation& a, uint32_t word, const uint8_t* operand) {
    const int32_t id = int32_t(bytecode::read_word(operand));
    std::vector<ScriptValue> args = take_arguments(a, bytecode::immediate(word));
    if (a.stopped) return;
    if (id == kScriptExecute) {
        if (args.empty()) return fail("call to non-existent script\n");
        const int32_t index = value_to_int32(&args[0]);
        // The index is taken out so that the script sees its own arguments from 0: a call with (s,
        // 4, 5) runs script s with 4 and 5.
        args.erase(args.begin());
        return call_script(a, index, std::move(args));
    }
    // The id alone selects the kind of call: VARIABLE_ID_BASE + 3 runs script 3, ids above 500000
    // are extension functions, and what is left goes to the built-in table.
    if (id >= VARIABLE_ID_BASE && id <= 500000) return call_script(a, id - VARIABLE_ID_BASE, std::move(args));
    if (id > 500000) {
        std::vector<ScriptValue*> pointers(args.size() + 1);
        for (size_t i = 0; i < args.size(); ++i) pointers[i] = &args[i];
        ScriptValue result;
        call_extension_by_id(a.self, a.other, result, int32_t(args.size()), id, pointers.data());
        push(a, std::move(result));
        return;
    }
    call_builtin(a, id, args);
}

// `call` of a function value: the function on top, the self value below it, then the arguments.
void call_value_instruction(VmActivation& a, uint32_t word) {
    if (bytecode::type1(word) != bytecode::kVar)
        return fail("DoCall :: Execution Error - Instruction malformed");
    ScriptValue callee = pop(a);
    ScriptValue self_value = pop(a);
    std::vector<ScriptValue> args = take_arguments(a, bytecode::immediate(word));
    if (a.stopped) return;
    ScriptValue result;
    value_set_undefined(&result);
    // Something that cannot be called throws when it is unset or an object. Another kind, such as
    // a number, throws nothing here, and the call yields undefined.
    if (!JS_IsObjectValue(&callee) || !JS_ObjectIsCallable(callee.object)) {
        if (callee.kind_of() == VALUE_UNSET)
            JS_ThrowReferenceError("Invalid callv target");
        else if (JS_IsObjectValue(&callee))
            JS_ThrowTypeError("Invalid callv target #1");
        if (!js_thrown()) push(a, std::move(result));
        return;
    }
    ScriptValue self_object;
    // The callee needs an object as self, so a plain number or string is converted first.
    if (JS_IsObjectValue(&self_value)) {
        value_assign(&self_object, &self_value);
    } else if (F_JS_ToObject(&self_object, &self_value) != 0 || !JS_IsObjectValue(&self_object)) {
        return failf("could not convert value of kind=%d to object", int(self_value.kind_of()));
    }
    // A bytecode function runs as a nested activation of this interpreter; other callables go
    // through the object runtime, whose exceptions have to be tested for after the call.
    if (CCode* code = function_bytecode(callee.object))
        return call_function_bytecode(a, code, callee.object, self_object.object, std::move(args));
    note_line(a);
    JS_CallFunction(self_object.object, &result, callee.object, int(args.size()), args.data());
    if (js_thrown()) return;
    push(a, std::move(result));
}

// ---- break ----

void break_instruction(VmActivation& a, uint32_t word) {
    const int16_t code = bytecode::immediate(word);
    // Checks the array index on top of the stack and leaves it there for the instruction that uses
    // it. ARRAY_INDEX_STRIDE - 1 is the largest value that passes.
    if (code == -1) {
        if (a.stack.empty()) return fail("Stack underflow - instruction reads past the start of the stack");
        ScriptValue& top = a.stack.back();
        const int32_t index = top.kind_of() == VALUE_INT32 ? top.i32 : value_to_int32(&top);
        if (index < 0) return fail("Array index must be positive");
        if (index >= ARRAY_INDEX_STRIDE) return failf("Array index must be < %d", ARRAY_INDEX_STRIDE);
        return;
    }
    // Code 0 counts as a breakpoint only where one is registered for this offset. Other break
    // codes do nothing.
    if (code != 0 || breakpoint_find(a.buffer, a.current) == nullptr) return;
    // A breakpoint: the original instruction runs with every breakpoint disarmed, then they are
    // armed again.
    breakpoints_disarm();
    if (g_interpreter.run.breakpoint_handler != nullptr) {
        note_line(a);
        g_interpreter.run.breakpoint_handler(a.buffer, a.current);
    }
    // The same offset is fetched again on the next pass, and with the breakpoints disarmed the
    // original instruction is found there.
    a.position = a.current;
    a.rearm = true;
}

// ---- the loop ----

void binary_instruction(VmActivation& a, uint32_t word) {
    // The right operand was pushed last, so it comes off first; swapping the two pops would turn 7
    // - 2 into 2 - 7.
    ScriptValue right = pop(a);
    ScriptValue left = pop(a);
    if (a.stopped) return;
    ScriptValue result;
    if (bytecode::object_variant_selected(word)) {
        if (!bytecode::object_variant_known(word))
            return fail("Execution Error - instruction needs the object runtime");
        // Even a successful operator may leave an exception behind, because converting an object
        // can run script code, so js_thrown is asked on both paths.
        if (bytecode::object_binary(word, left, right, result) && !js_thrown())
            push(a, std::move(result));
        else
            js_thrown();
        return;
    }
    // On false nothing is pushed; the operator was given fail to report through.
    if (bytecode::binary(word, left, right, result, fail)) push(a, std::move(result));
}

void unary_instruction(VmActivation& a, uint32_t word) {
    if (a.stack.empty()) return fail("Stack underflow - instruction reads past the start of the stack");
    if (bytecode::object_variant_selected(word)) {
        if (!bytecode::object_variant_known(word))
            return fail("Execution Error - instruction needs the object runtime");
        if (!bytecode::object_unary(word, a.stack.back())) {
            // A failed variant leaves nothing in place of its operand.
            a.stack.pop_back();
            js_thrown();
        }
        return;
    }
    // Works on the top item in place, so the depth of the stack does not change.
    bytecode::unary(word, a.stack.back(), fail);
}

void ret_instruction(VmActivation& a, uint32_t word) {
    // The whole byte is looked at. The immediate form returns a default value and pops nothing;
    // the types up to kString return the top item.
    const uint32_t type_byte = (word >> 16) & 0xFF;
    if (type_byte == bytecode::kImmediate) {
        a.returned = ScriptValue();
    } else if (type_byte <= bytecode::kString) {
        if (a.stack.empty()) return fail("Stack underflow - instruction reads past the start of the stack");
        a.returned = pop(a);
    }
    // Separates ret from exit: after exit the flag stays false, and run_callee gives the caller
    // the real 0 instead.
    a.has_returned = true;
    // Ends the loop. With-blocks still open are closed by the guard in execute.
    a.position = a.size;
}

void run(VmActivation& a) {
    while (a.position < a.size && !a.stopped) {
        a.current = a.position;
        if (g_interpreter.run.step_handler != nullptr)
            g_interpreter.run.step_handler(a.code, a.buffer, a.current);
        // Position is below size here, so the unsigned difference cannot wrap. The word itself
        // must fit before its length can be read, and then the whole instruction must fit.
        if (a.size - a.position < 4) return fail("Execution Error - instruction runs past the end");
        const uint32_t word = bytecode::read_word(a.bytes + a.position);
        const uint32_t length = uint32_t(bytecode::instruction_length(word));
        if (a.size - a.position < length) return fail("Execution Error - instruction runs past the end");
        const uint8_t* operand = a.bytes + a.position + 4;
        // Instructions that read a 4-byte operand word need one (code that was never checked).
        const uint8_t op = bytecode::opcode(word);
        if ((op == bytecode::kPushL || op == bytecode::kPushG || op == bytecode::kPushB ||
             op == bytecode::kCall) &&
            length < 8)
            return fail("Execution Error - instruction malformed");
        // Moved on before the dispatch, since jumps, ret, exit and breakpoints set the position
        // themselves and must have the last word.
        a.position += length;
        // Taken before the dispatch because a breakpoint sets a.rearm during its own pass. Testing
        // the member afterwards would arm the breakpoints before the original instruction had run,
        // and it would stop at the same place again.
        const bool rearm = a.rearm;
        a.rearm = false;
        switch (bytecode::opcode(word)) {
            case bytecode::kConv:
            case bytecode::kNeg:
            case bytecode::kNot:
                unary_instruction(a, word);
                break;
            case bytecode::kMul:
            case bytecode::kDiv:
            case bytecode::kRem:
            case bytecode::kMod:
            case bytecode::kAdd:
            case bytecode::kSub:
            case bytecode::kAnd:
            case bytecode::kOr:
            case bytecode::kXor:
            case bytecode::kShl:
            case bytecode::kShr:
            case bytecode::kSet:
                binary_instruction(a, word);
                break;
            case bytecode::kPopv:
            case bytecode::kPop:
                pop_instruction(a, word, operand);
                break;
            case bytecode::kPushI:
                push(a, [&] {
                    ScriptValue v;
                    bytecode::set_int32(v, bytecode::immediate(word));
                    return v;
                }());
                break;
            case bytecode::kPush:
                push_constant(a, word, operand);
                break;
            case bytecode::kPushv: {
                Access x = access_of_immediate(word);
                if (!is_member_scope(x.scope) || bytecode::type1(word) != bytecode::kVar)
                    return fail("Push :: Execution Error - Instruction malformed");
                push_access(a, x);
                break;
            }
            case bytecode::kPushL:
                push_local(a, operand);
                break;
            case bytecode::kPushG:
                push_global(a, operand);
                break;
            case bytecode::kPushB:
                push_builtin(a, operand);
                break;
            case bytecode::kDup:
                dup_instruction(a, word);
                break;
            case bytecode::kPopz:
            case bytecode::kPopzOld:
                pop(a);
                break;
            case bytecode::kB:
                count_branch();
                jump(a, word);
                break;
            case bytecode::kBt:
            case bytecode::kBf: {
                count_branch();
                ScriptValue v = pop(a);
                if (a.stopped) break;
                // A number other than zero is true, so the real 0.4 is. An int32, tested directly,
                // skips the conversion.
                const bool truth = v.kind_of() == VALUE_INT32 ? v.i32 != 0 : value_to_real(&v) != 0.0;
                // One test serves both opcodes: bt jumps when the value is true, bf when it is
                // false.
                if (truth == (bytecode::opcode(word) == bytecode::kBt)) jump(a, word);
                break;
            }
            case bytecode::kRet:
                ret_instruction(a, word);
                break;
            case bytecode::kExit:
                a.position = a.size;
                break;
            case bytecode::kPushEnv:
                push_env(a, word);
                break;
            case bytecode::kPopEnv:
                pop_env(a, word);
                break;
            case bytecode::kCallV:
                call_value_instruction(a, word);
                break;
            case bytecode::kCall:
                call_instruction(a, word, operand);
                break;
            case bytecode::kBreak:
                break_instruction(a, word);
                break;
            default:
                fail("Execution Error - instruction needs the object runtime");
                break;
        }
        if (rearm) breakpoints_arm();
    }
}

// A run of its own: `function` (null for plain code) gives the locals their enclosing scope and
// arguments object.
void execute_run(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argument_count,
                 const ScriptValue* arguments, VQObjectBase* function) {
    // Nothing to run is not an error; result keeps what the caller had in it.
    if (code == nullptr || code->code == nullptr || code->code->size() == 0) return;
    CodeRunScope scope;
    // Cleared only for the outermost run. A nested one must leave the flag alone, or the
    // activations around it would go on as if no overflow had happened.
    if (scope.outermost()) g_interpreter.run.overflow = false;
    std::vector<ScriptValue> args;
    // The arguments are copied, so stores to them inside the run do not reach the caller's values.
    // A null list counts as no arguments, whatever the count says.
    for (int32_t i = 0; i < argument_count && arguments != nullptr; ++i) args.emplace_back(arguments[i]);
    VmActivation a;
    if (!enter(a, code, self, other, std::move(args))) return;
    if (function != nullptr) give_function_locals(a, function);
    try {
        execute(a);
    } catch (const ScriptAbort&) {
        // A nested run passes the abort on, so that all the runs above it end as well; the
        // outermost one swallows it.
        if (!scope.outermost()) throw;
        return;
    }
    // A run that was stopped leaves the caller's result as it was.
    if (result == nullptr || a.stopped) return;
    // Code that ends without ret gives the item left on top of its stack, if there is one, as a
    // bare expression does.
    if (a.has_returned)
        *result = a.returned;
    else if (!a.stack.empty())
        *result = a.stack.back();
}

}  // namespace

void vm_execute(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argument_count,
                const ScriptValue* arguments) {
    execute_run(code, self, other, result, argument_count, arguments, nullptr);
}

bool vm_call_function(VQObjectBase* function, VQObjectBase* self, ScriptValue* result, int32_t argument_count,
                      const ScriptValue* arguments) {
    CCode* code = function_bytecode(function);
    // False means that the function has no bytecode and nothing was run. True says only that a run
    // took place, even if an error stopped it.
    if (code == nullptr) return false;
    execute_run(code, js_self(self), js_self(self), result, argument_count, arguments, function);
    return true;
}

bool vm_current_position(const VMBuffer** buffer, uint32_t* offset) {
    // With nothing running, both outputs are left untouched. Either pointer may be null when that
    // part is not wanted.
    if (g_interpreter.run.active == nullptr) return false;
    if (buffer != nullptr) *buffer = g_interpreter.run.active->buffer;
    if (offset != nullptr) *offset = g_interpreter.run.active->current;
    return true;
}

int32_t vm_frames(VmFrameView* out, int32_t max) {
    // Lists the innermost activation first and stops at max. The views point into the live
    // activations, so they are good only until the interpreter runs on.
    int32_t n = 0;
    for (const VmActivation* a = g_interpreter.run.active; a != nullptr && n < max; a = a->outer, ++n)
        out[n] = VmFrameView{
            a->code,
            a->buffer,
            a->current,
            a->position,
            instance_or_none(a->self),
            instance_or_none(a->other),
            a->arguments.data(),
            int32_t(a->arguments.size()),
            a->locals_object != nullptr ? a->locals_object->slots : a->locals.data(),
            a->locals_object != nullptr ? a->locals_object->slot_count : int32_t(a->locals.size())};
    return n;
}

VQObjectBase* vm_capture_locals() {
    if (g_interpreter.run.active == nullptr) return nullptr;
    VmActivation& a = *g_interpreter.run.active;
    // Three cases: a plain list moves into a new object, an object still owned by the activation
    // is handed to the runtime, and one already captured is returned again. Closures made in the
    // same activation therefore share one set of locals.
    if (a.locals_object == nullptr) {
        // The plain list moves into an object the runtime keeps.
        VQObjectBase* object = JS_AllocObject(int32_t(std::max<size_t>(a.locals.size(), 1)), VALUE_UNSET);
        // Slot numbers stay the same, so the variable ids in the bytecode fit the object as they
        // did the list.
        for (size_t i = 0; i < a.locals.size(); ++i) *object->get_slot(int32_t(i)) = std::move(a.locals[i]);
        a.locals.clear();
        a.locals_object = object;
    } else if (a.owned_locals != nullptr) {
        // release gives up ownership but not the address, so locals_object stays valid for the
        // rest of the run.
        JS_AdoptObject(a.owned_locals.release());
    }
    return a.locals_object;
}

int32_t vm_depth() {
    return g_interpreter.run.depth;
}

void vm_set_breakpoint_handler(VmBreakpointHandler handler) {
    // There is one handler; null turns the calls off. It is called with the breakpoints disarmed,
    // before the original instruction runs.
    g_interpreter.run.breakpoint_handler = handler;
}

void vm_set_step_handler(VmStepHandler handler) {
    // Called before each instruction while set, with the offset about to run; null turns it off.
    g_interpreter.run.step_handler = handler;
}

bool vm_evaluate(CCode* code, CInstance* self, ScriptValue* result) {
    // The depth is tested here as well as in enter, because an overflow reported there would stop
    // the activations that the debugger is only looking at.
    if (code == nullptr || code->code == nullptr || g_interpreter.run.depth >= kVmMaxDepth) return false;
    CodeRunScope scope;
    VmActivation* running = g_interpreter.run.active;
    VmActivation a;
    // Evaluates as the running activation, with its self and other. The self passed in is used
    // only when nothing is running, and then for both.
    if (!enter(a, code, running != nullptr ? running->self : self, running != nullptr ? running->other : self,
               {}))
        return false;
    // Must be set before execute, so that an error in the evaluated code stops this activation and
    // leaves the ones outside it running.
    a.barrier = true;
    // The running activation gets its locals back however the run ends.
    struct Share {
        VmActivation& a;
        VmActivation* running;
        bool overflow;
        ~Share() {
            if (running != nullptr) std::swap(a.locals, running->locals);
            // An overflow inside the evaluated code must not end the interrupted script, so the
            // flag returns to its earlier value.
            g_interpreter.run.overflow = overflow;
        }
    } share{a, running, g_interpreter.run.overflow};
    // The swap comes after enter, which sized a list of its own. The evaluated code then reads and
    // changes the running activation's plain locals directly.
    if (running != nullptr) std::swap(a.locals, running->locals);
    execute(a);
    if (a.stopped) return false;
    if (result != nullptr) {
        if (a.has_returned)
            *result = a.returned;
        else if (!a.stack.empty())
            *result = a.stack.back();
    }
    return true;
}

void bytecode_entries_install() {
    // Registers the interpreter in the shared entry table, through which code outside this layer
    // can run bytecode, call function values and capture locals.
    BytecodeEntries& entries = bytecode_entries();
    entries.execute = vm_execute;
    entries.call_function = vm_call_function;
    entries.capture_locals = vm_capture_locals;
}
