// The Function prototype (toString, apply, call, bind) and the Function constructor stub.

#include <cstdio>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/variable_list.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/variable/global_variables.h"

namespace {

// The this of apply and call: an object as it is, a primitive as its wrapper, else the global object.
VQObjectBase* call_this(int argc, ScriptValue* args) {
    const ScriptValue& this_arg = JS_Argument(argc, args, 0);
    if (JS_IsObjectValue(&this_arg)) return this_arg.object;
    // A missing first argument has to end at the global object, so argc is tested too, and the
    // three empty kinds are ruled out before a wrapper is made.
    if (argc > 0 && JS_IsPrimitive(&this_arg)) {
        const uint32_t kind = this_arg.kind_of();
        if (kind != VALUE_UNDEFINED && kind != VALUE_NULL && kind != VALUE_UNSET) {
            ScriptValue wrapped;
            if (F_JS_ToObject(&wrapped, &this_arg) == 0 && JS_IsObjectValue(&wrapped)) return wrapped.object;
        }
    }
    return g_hot.code.global_object();
}

void returns_undefined(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_undefined(&result);
}

void does_nothing(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

}  // namespace

// Stands in for routines that scripts can find by name but not run: bind uses it here, and so do
// the global object's URI functions.
void JS_UnimplementedFunction(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowReferenceError("unimplemented function");
}

void JS_Function_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    if (!JS_ClassIs(js_this(self), "Function")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    result = "function () {}";
}

void JS_Function_prototype_apply(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                 ScriptValue* args) {
    // The function to run is the this of the call itself: in f.apply(obj, list), self is f, obj is
    // argument 0 and list is argument 1.
    VQObjectBase* function = js_this(self);
    if (!JS_ObjectIsCallable(function)) {
        JS_ThrowTypeError("Using Function.prototype().apply on a non-callable object");
        return;
    }
    VQObjectBase* this_object = call_this(argc, args);
    const ScriptValue& list = JS_Argument(argc, args, 1);
    // Without a list the function runs with no arguments. This comes before the object check,
    // which throws for other values that aren't objects.
    const uint32_t list_kind = list.kind_of();
    if (list_kind == VALUE_NULL || list_kind == VALUE_UNDEFINED || list_kind == VALUE_UNSET) {
        JS_CallFunction(this_object, &result, function, 0, nullptr);
        return;
    }
    if (!JS_IsObjectValue(&list)) {
        JS_ThrowTypeError("Second argument to Function.prototype().apply is not an object");
        return;
    }
    ScriptValue length_value;
    JS_Get(list.object, &length_value, "length");
    if (JS_ExceptionUnwinding()) return;
    ScriptValue length_number;
    if (JS_ToUint32(&length_number, &length_value) != 0) return;
    const double length = length_number.kind_of() == VALUE_REAL ? length_number.real : 0;
    // The argument count must be a count the runtime can hold (a negative length wraps past it).
    if (length > JS_ELEMENT_LIMIT) {
        JS_ThrowRangeError("Invalid array length");
        return;
    }
    // Allocates every slot at once, so the limit check has to come first. A length of 3 gives
    // three slots, read from the properties "0", "1" and "2"; the vector owns them while the
    // function runs.
    std::vector<ScriptValue> values(static_cast<size_t>(length));
    for (size_t i = 0; i < values.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%zu", i);
        JS_Get(list.object, &values[i], name);
        if (JS_ExceptionUnwinding()) return;
        // A hole still counts as an argument: a list of length 3 with no "1" passes three values,
        // the middle one undefined.
        if (values[i].kind_of() == VALUE_UNSET) value_set_undefined(&values[i]);
    }
    JS_CallFunction(this_object, &result, function, int(values.size()), values.data());
}

void JS_Function_prototype_call(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                ScriptValue* args) {
    VQObjectBase* function = js_this(self);
    if (!JS_ObjectIsCallable(function)) {
        JS_ThrowTypeError("Using Function.prototype().call on a non-callable object");
        return;
    }
    VQObjectBase* this_object = call_this(argc, args);
    // Argument 0 is the this and isn't passed on: with argc 3 the function gets 2 arguments, from
    // args + 1. With argc 0 or 1 it gets none and a null pointer.
    JS_CallFunction(this_object, &result, function, argc > 1 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

void JS_Function_Init() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    prototype->flags |= 1;
    prototype->set_class_name("[[Function]]");
    // Stored before the methods and the constructor are made, so the realm already holds the
    // function prototype when those function objects are created.
    js_realm().function_prototype = prototype;
    JS_SetOwnPointer(prototype, "[[Call_Cpp]]", reinterpret_cast<const void*>(&returns_undefined));
    JS_SetOwnInt(prototype, "length", 0, 0);
    const uint32_t method = JS_WRITABLE | JS_CONFIGURABLE;
    JS_AddMethod(prototype, "toString", JS_Function_prototype_toString, 0, method);
    JS_AddMethod(prototype, "apply", JS_Function_prototype_apply, 1, method);
    JS_AddMethod(prototype, "call", JS_Function_prototype_call, 1, method);
    JS_AddMethod(prototype, "bind", JS_UnimplementedFunction, 0, method);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, does_nothing, 0);
    // JS_Intrinsic_New reads this own pointer and throws a TypeError when it is null. With it set,
    // new on this constructor runs does_nothing, which leaves the result as it was.
    JS_SetOwnPointer(constructor.object, "[[Construct]]", reinterpret_cast<const void*>(&does_nothing));
    // Links the two objects both ways: slot 0 of the constructor holds the prototype, and the
    // prototype's constructor property holds the constructor.
    JS_SetSlot(constructor.object, 0, &made, method);
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetGlobal("Function", &constructor, 0);
}
