// The RegExp constructor and prototype: names only. There is no regular-expression engine, so
// calling or constructing RegExp and its members raise "unimplemented function".

#include <initializer_list>

#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

void JS_RegExp_Init() {
    constexpr uint32_t method = JS_WRITABLE | JS_CONFIGURABLE;
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    js_realm().regexp_prototype = prototype;
    // Plain named entries that nothing reads: the prototype stays an ordinary "Object".
    const ScriptValue class_name("RegExp");
    JS_SetOwnValue(prototype, "[[Class]]", &class_name, 0);
    ScriptValue parent;
    JS_SetObject(&parent, js_realm().object_prototype);
    JS_SetOwnValue(prototype, "[[Prototype]]", &parent, 0);
    ScriptValue extensible;
    JS_SetBool(&extensible, true);
    JS_SetOwnValue(prototype, "[[Extensible]]", &extensible, 0);
    for (const char* name : {"toString", "exec", "test"})
        JS_AddMethod(prototype, name, JS_UnimplementedFunction, 0, method);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_UnimplementedFunction, 0);
    JS_SetOwnPointer(constructor.object, "[[Construct]]",
                     reinterpret_cast<const void*>(&JS_UnimplementedFunction));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetSlot(constructor.object, 0, &made, method);
    JS_SetGlobal("RegExp", &constructor, 0);
}
