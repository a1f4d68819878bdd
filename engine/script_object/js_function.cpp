/*
 * Calls function objects and builds them. What a function runs is stored on the object itself as
 * pointers under bracketed keys, and the callers here try those keys in a fixed order, so the key
 * chosen when a function is made decides how it is later invoked. Slot 0 of a function holds its
 * prototype object, which construction hands to new objects and JS_HasInstance looks for.
 * Exceptions do not unwind native code: JS_CallFunction and JS_Call turn the unwinding flag into
 * status 2, while the getter, setter and constructor paths return no status and leave the flag for
 * their callers to test.
 */
#include "engine/script_object/js_function.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/code/argument_getters.h"
#include "engine/code/bytecode_entries.h"
#include "engine/code/code_object.h"
#include "engine/code/variable_names.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_object.h"

namespace {

// Reads the shared flag, not the outcome of one particular call: if an exception was already
// unwinding before the call, the answer is 2 as well.
int status_after_call() {
    return JS_ExceptionUnwinding() ? 2 : 0;
}

// Runs the function's script with the this object as self and other: bytecode in the interpreter,
// else the compiled routine.
void run_script(VQObjectBase* function, const CScript* script, VQObjectBase* this_object, ScriptValue* result,
                int argc, ScriptValue* args) {
    // The interpreter gets the first try and answers whether it took the call. If it did not and
    // there is no compiled routine either, result keeps what it held.
    if (bytecode_entries().call_function(function, this_object, result, argc, args)) return;
    if (script == nullptr || script->compiled == nullptr || script->compiled->script == nullptr) return;
    // The compiled routine takes an array of pointers, not of values. They point straight at the
    // caller's arguments, which must stay in place during the call; a negative argc gives an empty
    // array.
    std::vector<ScriptValue*> pointers(size_t(std::max(argc, 0)));
    for (int i = 0; i < argc; ++i) pointers[size_t(i)] = &args[i];
    CInstance* self = js_self(this_object);
    script->compiled->script(self, self, *result, argc, pointers.data());
}

// Takes its prototype from js_realm(), so function_prototype has to be filled in before functions
// are made, or they get whatever it holds then.
VQObjectBase* new_function_object() {
    ScriptValue value;
    JS_InitOrdinaryObject(&value);
    VQObjectBase* function = value.object;
    function->flags |= 1;
    function->set_prototype(js_realm().function_prototype);
    function->set_class_name("Function");
    return function;
}

// A function object that calls the routine, kept under the key that says how it is called.
void new_routine_function(ScriptValue* value, const char* key, TRoutine routine, int32_t argument_count) {
    VQObjectBase* function = new_function_object();
    JS_SetOwnPointer(function, key, reinterpret_cast<const void*>(routine));
    JS_SetOwnPointer(function, "[[HasInstance]]", reinterpret_cast<const void*>(&JS_HasInstance));
    JS_SetOwnInt(function, "length", argument_count, 0);
    JS_SetObject(value, function);
}

// In a pair, slot 0 is the getter and slot 1 the setter. Null stands for a missing half as well as
// for a value that is no pair, so callers need only one test.
const ScriptValue* accessor_slot(const ScriptValue* pair, int slot) {
    if (!JS_IsAccessorPair(pair)) return nullptr;
    const ScriptValue* cell = pair->object->get_slot(slot);
    if (cell->kind_of() != VALUE_ACCESSOR || cell->object == nullptr) return nullptr;
    return cell;
}

}  // namespace

int JS_CallFunction(VQObjectBase* this_object, ScriptValue* result, VQObjectBase* function, int argc,
                    ScriptValue* args) {
    if (function == nullptr) return status_after_call();
    // The script key is tested first, and a key stored with a null pointer counts as absent. That
    // is why JS_CreateFunctionFromScript can store a null "[[Call_Cpp]]" beside its script. A
    // function with none of the three keys runs nothing, leaves result alone and still returns a
    // status.
    if (void* script = JS_OwnPointer(function, "[[Call_Script]]")) {
        run_script(function, static_cast<const CScript*>(script), this_object, result, argc, args);
    } else if (void* routine = JS_OwnPointer(function, "[[Call_Cpp]]")) {
        reinterpret_cast<TRoutine>(routine)(*result, js_self(this_object), js_self(this_object), argc, args);
    } else if (void* engine = JS_OwnPointer(function, "[[Call_Engine]]")) {
        // An engine built-in reads an instance's fields: a plain object as this is no instance to it.
        CInstance* self =
            this_object != nullptr && this_object->is_game_instance() ? js_self(this_object) : nullptr;
        reinterpret_cast<TRoutine>(engine)(*result, self, self, argc, args);
    }
    return status_after_call();
}

int JS_Call(VQObjectBase* this_object, ScriptValue* result, const ScriptValue* callee, int argc,
            ScriptValue* args) {
    // Status 1 means that the callee is no object. Nothing is thrown for it here, so the caller
    // has to raise the error.
    if (!JS_IsObjectValue(callee)) return 1;
    return JS_CallFunction(this_object, result, callee->object, argc, args);
}

void JS_CallGetter(VQObjectBase* this_object, ScriptValue* out, const ScriptValue* pair) {
    if (!JS_IsAccessorPair(pair)) return;
    const ScriptValue* getter = accessor_slot(pair, 0);
    if (getter == nullptr) {
        value_set_undefined(out);
        return;
    }
    // The function is taken out of the pair before out is cleared, so the lookup is already done
    // even if out and pair are the same value. Clearing first also means that a getter which
    // writes nothing reads as undefined.
    VQObjectBase* function = getter->object;
    value_set_undefined(out);
    if (void* script = JS_OwnPointer(function, "[[Call_Script]]")) {
        run_script(function, static_cast<const CScript*>(script), this_object, out, 0, nullptr);
    } else if (void* routine = JS_OwnPointer(function, "[[Call_Cpp]]")) {
        reinterpret_cast<TRoutine>(routine)(*out, js_self(this_object), js_self(this_object), 0, nullptr);
    } else if (void* builtin = JS_OwnPointer(function, "[[Call_Cpp_Builtin]]")) {
        reinterpret_cast<BuiltinGetter>(builtin)(js_self(this_object), 0, out);
    }
}

void JS_CallSetter(VQObjectBase* this_object, const ScriptValue* value, const ScriptValue* pair) {
    const ScriptValue* setter = accessor_slot(pair, 1);
    // An assignment to a property without a setter is ignored without an error.
    if (setter == nullptr) return;
    VQObjectBase* function = setter->object;
    ScriptValue argument;
    // The setter works on its own copy, so changing its argument does not reach the caller's
    // value. Whatever it returns ends in scratch and is lost.
    value_assign(&argument, value);
    ScriptValue scratch;
    if (void* script = JS_OwnPointer(function, "[[Call_Script]]")) {
        run_script(function, static_cast<const CScript*>(script), this_object, &scratch, 1, &argument);
    } else if (void* routine = JS_OwnPointer(function, "[[Call_Cpp]]")) {
        reinterpret_cast<TRoutine>(routine)(scratch, js_self(this_object), js_self(this_object), 1,
                                            &argument);
    } else if (void* builtin = JS_OwnPointer(function, "[[Call_Cpp_Builtin]]")) {
        reinterpret_cast<BuiltinSetter>(builtin)(js_self(this_object), 0, &argument);
    }
}

// self is the function being constructed, not the new object. The prototype is read from slot 0 at
// each construction, so replacing it affects later objects and not those already made.
void JS_ConstructScriptFunction(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    VQObjectBase* function = js_this(self);
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    made.object->set_prototype(JS_SlotObject(function, 0));
    if (JS_OwnPointer(function, "[[Call_Script]]") != nullptr) {
        // The script runs with the new object as this, and its return value is dropped: result is
        // the made object in any case, also when the script threw.
        ScriptValue dropped;
        JS_CallFunction(made.object, &dropped, function, argc, args);
    }
    value_assign(&result, &made);
}

// Gives 1 for an instance, 0 for none and 2 when the function has no prototype object to look for.
// The search starts at the value's prototype, so the prototype object is no instance by merely
// being itself. If an object's chain is P, then O, a function with O in slot 0 matches on the
// second turn.
int JS_HasInstance(VQObjectBase* function, const ScriptValue* value) {
    if (!JS_IsObjectValue(value)) return 0;
    VQObjectBase* prototype = JS_SlotObject(function, 0);
    if (prototype == nullptr) return 2;
    for (VQObjectBase* p = value->object->prototype(); p != nullptr; p = p->prototype()) {
        if (p == prototype) return 1;
    }
    return 0;
}

// length tells how many arguments were passed, while the store is also large enough for the
// declared ones. With 3 declared and 1 passed, length is 1 and the store has 3 slots, the last two
// undefined; with 1 declared and 4 passed, both are 4.
void JS_CreateArgumentsObject(ScriptValue* out, VQObjectBase* function, int argc, const ScriptValue* args,
                              bool no_callee) {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* arguments = made.object;
    arguments->set_own_property(JS_ArgumentsGetOwnProperty);
    arguments->set_class_name("Arguments");
    arguments->flags |= 1;
    if (argc < 0) argc = 0;
    JS_SetOwnInt(arguments, "length", argc, JS_WRITABLE | JS_CONFIGURABLE);
    double declared = 0.0;
    if (function != nullptr) {
        ScriptValue length;
        JS_GetProperty(function, &length, "length");
        // A length of another kind leaves declared at 0, and the store is then sized by argc
        // alone.
        if (length.kind_of() == VALUE_REAL) declared = length.real;
        if (length.kind_of() == VALUE_INT32) declared = length.i32;
    }
    // A declared count is a parameter count: more than any function can have is not believed.
    const double bounded =
        std::isfinite(declared) ? std::clamp(declared, 0.0, double(JS_DECLARED_ARGUMENTS_LIMIT)) : 0.0;
    // The conversion to int32_t needs the bounded value, because converting a double out of range
    // is undefined in C++. NaN and infinity have become 0 by now; clamp alone would let NaN
    // through.
    const int32_t slots = std::max(int32_t(bounded), argc);
    VQObjectBase* store = JS_AllocObject(slots, VALUE_UNDEFINED);
    ScriptValue store_value;
    JS_SetObject(&store_value, store);
    JS_SetSlot(arguments, 1, &store_value, 0);
    for (int i = argc - 1; i >= 0; --i) JS_SetSlot(store, i, &args[i], JS_ATTRIBUTES);
    if (!no_callee && function != nullptr) {
        ScriptValue callee;
        JS_SetObject(&callee, function);
        // The callee property is given no enumerable flag, only the two named here.
        callee.flags = JS_WRITABLE | JS_CONFIGURABLE;
        JS_DefineOwnProperty(arguments, "callee", &callee, false);
    }
    value_assign(out, &made);
}

void JS_CreateFunctionFromScript(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    const int32_t id = arg_int32(args, 0);
    // Script ids arrive offset by VARIABLE_ID_BASE. An unknown id, like a missing argument, leaves
    // result untouched.
    CScript* script = Script_Get(id - VARIABLE_ID_BASE);
    if (script == nullptr) return;
    VQObjectBase* function = new_function_object();
    JS_SetOwnPointer(function, "[[Call_Cpp]]", nullptr);
    JS_SetOwnPointer(function, "[[HasInstance]]", reinterpret_cast<const void*>(&JS_HasInstance));
    // The function closes over the locals of the interpreted code that makes it.
    if (VQObjectBase* scope = bytecode_entries().capture_locals()) {
        ScriptValue scope_value;
        JS_SetObject(&scope_value, scope);
        JS_SetOwnValue(function, "[[Scope]]", &scope_value, 0);
    }
    JS_SetOwnPointer(function, "[[FormalParameters]]", nullptr);
    CCode* code = script->get_code();
    JS_SetOwnPointer(function, "[[Code]]", code);
    JS_SetOwnPointer(function, "[[Call_Script]]", script);
    JS_SetOwnInt(function, "length", code != nullptr ? code->arguments_count : 0, 0);
    JS_SetOwnPointer(function, "[[Construct]]", reinterpret_cast<const void*>(&JS_ConstructScriptFunction));
    // Function and prototype point at each other: slot 0 leads to the prototype, whose constructor
    // property leads back. JS_ConstructScriptFunction and JS_HasInstance both depend on slot 0
    // being filled.
    ScriptValue prototype;
    JS_InitOrdinaryObject(&prototype);
    ScriptValue constructor;
    JS_SetObject(&constructor, function);
    JS_SetOwnValue(prototype.object, "constructor", &constructor, JS_WRITABLE | JS_CONFIGURABLE);
    JS_SetSlot(function, 0, &prototype, JS_WRITABLE | JS_CONFIGURABLE);
    JS_SetObject(&result, function);
}

void JS_NewNativeFunction(ScriptValue* value, TRoutine routine, int32_t argument_count) {
    new_routine_function(value, "[[Call_Cpp]]", routine, argument_count);
}

// Differs from JS_NewNativeFunction only in the key, and so in what the routine gets as self: null
// unless this is a game instance.
void JS_NewEngineFunction(ScriptValue* value, TRoutine routine, int32_t argument_count) {
    new_routine_function(value, "[[Call_Engine]]", routine, argument_count);
}

// Only JS_CallGetter and JS_CallSetter look for this key; JS_CallFunction has no branch for it, so
// calling the function directly runs nothing. The pointer carries no type and is cast by the half
// of the pair it sits in, so a getter routine must never be placed as a setter.
VQObjectBase* JS_NewBuiltinVariableFunction(const void* routine, int32_t length) {
    VQObjectBase* function = new_function_object();
    JS_SetOwnPointer(function, "[[Call_Cpp_Builtin]]", routine);
    JS_SetOwnPointer(function, "[[HasInstance]]", reinterpret_cast<const void*>(&JS_HasInstance));
    JS_SetOwnInt(function, "length", length, 0);
    JS_SetOwnPointer(function, "[[Construct]]", reinterpret_cast<const void*>(&JS_NewObject));
    return function;
}

// A null routine leaves its half of the pair out: reading then gives undefined, and writing does
// nothing.
VQObjectBase* JS_MakeNativeAccessor(BuiltinGetter getter, BuiltinSetter setter) {
    VQObjectBase* get =
        getter != nullptr ? JS_NewBuiltinVariableFunction(reinterpret_cast<const void*>(getter), 0) : nullptr;
    VQObjectBase* set =
        setter != nullptr ? JS_NewBuiltinVariableFunction(reinterpret_cast<const void*>(setter), 1) : nullptr;
    return JS_NewAccessorPair(get, set);
}

// Unlike JS_MakeNativeAccessor, it takes ordinary routines, which receive self, other and an
// argument array. get and set keep the new functions referenced until the pair has been built.
VQObjectBase* JS_NewNativeAccessorPair(TRoutine getter, TRoutine setter) {
    ScriptValue get;
    ScriptValue set;
    if (getter != nullptr) JS_NewNativeFunction(&get, getter, 0);
    if (setter != nullptr) JS_NewNativeFunction(&set, setter, 0);
    return JS_NewAccessorPair(getter != nullptr ? get.object : nullptr,
                              setter != nullptr ? set.object : nullptr);
}
