/*
 * Implements typeof, new, instanceof, array, object and accessor creation, and the this, other,
 * null and global values as native routines with one common signature. The table near the end ties
 * each routine to its names: JS_RegisterIntrinsics hands the entries to a registrar, and
 * JS_IsIntrinsic recognises a routine by its address. Operands arrive in args, and several
 * routines read them through a helper that gives an unset value for a missing one, so that they
 * can tell it from undefined. On a bad operand a routine raises a script exception and returns at
 * once.
 */
#include "engine/script_object/js_intrinsics.h"

#include "engine/base/hot_counters.h"
#include "engine/code/argument_getters.h"
#include "engine/code/error_channel.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/script_object/js_array.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_forin.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "engine/variable/global_variables.h"

namespace {

const ScriptValue& argument(int argc, ScriptValue* args, int i) {
    // One unset value shared by every call, built on first use. It is handed out by const
    // reference and has to stay unchanged, or later missing arguments would look present.
    static ScriptValue unset = [] {
        ScriptValue v;
        v.kind = VALUE_UNSET;
        return v;
    }();
    return i < argc ? args[i] : unset;
}

// Null counts as "object", as in JavaScript. Kinds not listed, among them VALUE_ARRAY as made by
// JS_Intrinsic_NewPVLArray, give "[[unknown]]".
const char* type_of(const ScriptValue& value) {
    switch (value.kind_of()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            return "number";
        case VALUE_STRING:
            return "string";
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            return "undefined";
        case VALUE_OBJECT:
            return JS_ObjectIsCallable(value.object) ? "function" : "object";
        case VALUE_NULL:
            return "object";
        case VALUE_BOOL:
            return "boolean";
        default:
            return "[[unknown]]";
    }
}

void set_accessor_slot(VQObjectBase* pair, int slot, const ScriptValue& function) {
    // A function that is missing or isn't an object leaves the slot as JS_NewAccessorPair made it,
    // so a pair can have just one half.
    if (!JS_IsObjectValue(&function)) return;
    ScriptValue* cell = pair->get_slot(slot);
    cell->object = function.object;
    cell->kind = VALUE_ACCESSOR;
}

}  // namespace

void JS_Intrinsic_Error(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* text = argc > 0 ? arg_string(args, 0) : "";
    // The text goes through "%s" so that a percent sign in a script's message isn't taken as a
    // format.
    runtime_error("%s", text != nullptr ? text : "");
}

void JS_Intrinsic_TypeOf(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    text_set(&result, type_of(argument(argc, args, 0)));
}

void JS_Intrinsic_New(ScriptValue& result, CInstance*, CInstance* other, int argc, ScriptValue* args) {
    const ScriptValue& constructor = argument(argc, args, 0);
    if (!JS_IsObjectValue(&constructor)) {
        if (constructor.kind_of() == VALUE_UNSET)
            JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        else
            JS_ThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    // Only the object's own pointer counts here, so being an object isn't enough to be
    // constructed.
    void* routine = JS_OwnPointer(constructor.object, "[[Construct]]");
    if (routine == nullptr) {
        JS_ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    // The constructor is argument 0 and isn't passed on: for new C(1, 2), argc is 3 and the
    // routine gets 2 arguments, with C itself as self. argc is at least 1 here, because a missing
    // constructor has already returned.
    reinterpret_cast<TRoutine>(routine)(result, js_self(constructor.object), other, argc - 1, args + 1);
}

void JS_Intrinsic_Delete(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0) value_set_undefined(&args[0]);
    value_set_undefined(&result);
}

void JS_Intrinsic_InstanceOf(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue& constructor = argument(argc, args, 0);
    const ScriptValue& value = argument(argc, args, 1);
    // The left side is argument 1 but is checked first, so when both sides are missing the error
    // names the left one.
    if (value.kind_of() == VALUE_UNSET) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (constructor.kind_of() == VALUE_UNSET) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    // Set before the remaining checks, so that the exits below leave false and not an old value; a
    // null constructor object gives false without an exception.
    JS_SetBool(&result, false);
    if (constructor.kind_of() != VALUE_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (constructor.object == nullptr) return;
    ScriptValue has_instance;
    JS_GetProperty(constructor.object, &has_instance, "[[HasInstance]]");
    if (has_instance.kind_of() != VALUE_PTR) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    if (has_instance.ptr == nullptr) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    const int answer = reinterpret_cast<HasInstanceRoutine>(has_instance.ptr)(constructor.object, &value);
    if (answer == 2) {
        JS_ThrowTypeError("Left-hand side of instanceof is not an object");
        return;
    }
    JS_SetBool(&result, answer == 1);
}

void JS_Intrinsic_This(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, js_this(self));
}

void JS_Intrinsic_Null(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_undefined(&result);
    result.kind = VALUE_NULL;
}

void JS_Intrinsic_Other(ScriptValue& result, CInstance*, CInstance* other, int, ScriptValue*) {
    JS_SetObject(&result, js_this(other));
}

void JS_Intrinsic_GlobalScope(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    JS_SetObject(&result, g_hot.code.global_object());
}

void JS_Intrinsic_NewPVLArray(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    value_set_undefined(&result);
    // The array pointer and the kind are both in place before array_set_element runs, since it
    // works on the result as an array.
    result.array = shared_array_new(&result);
    result.kind = VALUE_ARRAY;
    for (int i = 0; i < argc; ++i) array_set_element(&result, &args[i], i);
}

void JS_Intrinsic_NewArray(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewArray(&result, argc, args);
}

void JS_Intrinsic_NewObject(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* object = made.object;
    // Complete pairs only: a name without its value is left out.
    for (int k = 0; k + 1 < argc; k += 2) {
        if (args[k].kind_of() != VALUE_STRING) continue;
        const char* name = value_get_text(&args[k]);
        if (name == nullptr) continue;
        // A repeated name overwrites the earlier slot instead of adding a second node: "a", 1,
        // "a", 2 gives one property a with the value 2.
        const int32_t slot = Variable_FindObjectSlot(object, name);
        if (slot >= 0) {
            JS_SetSlot(object, slot, &args[k + 1], JS_ATTRIBUTES);
            continue;
        }
        // Builds the node from the name value itself, so a new property doesn't need a separate
        // key.
        VariableNode* node = variable_node_new_value_key(&args[k]);
        value_assign(&node->value, &args[k + 1]);
        node->value.flags |= JS_ATTRIBUTES;
        object->variables()->add_node(node);
    }
    value_assign(&result, &made);
}

void JS_Intrinsic_NewProperty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VQObjectBase* pair = JS_NewAccessorPair(nullptr, nullptr);
    // The order is crossed: argument 1 goes to slot 0 and argument 0 to slot 1. Callers and this
    // routine have to agree on it, or the two accessors would change places.
    set_accessor_slot(pair, 0, argument(argc, args, 1));
    set_accessor_slot(pair, 1, argument(argc, args, 0));
    JS_SetObject(&result, pair);
}

namespace {

// A count of 0 doesn't mean that a routine takes no arguments: the routines behind @@NewObject@@
// and @@NewProperty@@ go by argc.
const BuiltinEntry kIntrinsics[] = {
    {"$ERROR", JS_Intrinsic_Error, 1},
    {"ERROR", JS_Intrinsic_Error, 1},
    {"testFailed", JS_Intrinsic_Error, 1},
    {"@@typeof@@", JS_Intrinsic_TypeOf, 1},
    {"@@new@@", JS_Intrinsic_New, 1},
    {"@@delete@@", JS_Intrinsic_Delete, 1},
    {"@@try_hook@@", JS_TryHook, 2},
    {"@@try_unhook@@", JS_TryUnhook, 0},
    {"@@throw@@", JS_Throw, 1},
    {"@@finish_catch@@", JS_FinishCatch, 0},
    {"@@finish_finally@@", JS_FinishFinally, 0},
    {"@@script_ref@@", JS_CreateFunctionFromScript, 0},
    {"@@instanceof@@", JS_Intrinsic_InstanceOf, 2},
    {"@@This@@", JS_Intrinsic_This, 0},
    {"@@Null@@", JS_Intrinsic_Null, 0},
    {"@@Other@@", JS_Intrinsic_Other, 0},
    {"@@GlobalScope@@", JS_Intrinsic_GlobalScope, 0},
    {"@@NewPVLArray@@", JS_Intrinsic_NewPVLArray, 0},
    {"@@NewArray@@", JS_Intrinsic_NewArray, 0},
    {"@@NewObject@@", JS_Intrinsic_NewObject, 0},
    {"@@NewProperty@@", JS_Intrinsic_NewProperty, 0},
    {"@@ForInIterator@@", JS_ForInIteratorMake, 0},
    {"@@ForInIteratorGetNext@@", JS_ForInIteratorGetNext, 0},
    {"@@ForInIteratorDelete@@", JS_ForInIteratorDelete, 0},
};

}  // namespace

void JS_RegisterIntrinsics(BuiltinRegistrar add) {
    for (const BuiltinEntry& entry : kIntrinsics) add(entry.name, entry.routine, entry.argument_count, 1);
}

// Compares addresses, not names, so a routine listed under several names, such as
// JS_Intrinsic_Error, matches at its first entry.
bool JS_IsIntrinsic(TRoutine routine) {
    for (const BuiltinEntry& entry : kIntrinsics)
        if (entry.routine == routine) return true;
    return false;
}
