/*
 * Small steps that the builders of the built-in objects share, for installing functions and
 * globals and for reading arguments that may be missing.
 */
#include "engine/script_object/js_library.h"

#include "engine/base/hot_counters.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "engine/variable/global_variables.h"

VQObjectBase* JS_AddMethod(VQObjectBase* object, const char* name, TRoutine routine, int32_t length,
                           uint32_t attributes) {
    ScriptValue function;
    JS_NewNativeFunction(&function, routine, length);
    JS_SetOwnValue(object, name, &function, attributes);
    return function.object;
}

const ScriptValue& JS_Argument(int argc, const ScriptValue* args, int i) {
    static const ScriptValue undefined;
    // The static value outlives the call, so callers may take the address of the returned
    // reference.
    return i < argc ? args[i] : undefined;
}

void JS_SetGlobal(const char* name, const ScriptValue* value, uint32_t attributes) {
    if (g_hot.code.global_object() != nullptr)
        JS_SetOwnValue(g_hot.code.global_object(), name, value, attributes);
}
