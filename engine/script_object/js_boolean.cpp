// The Boolean constructor and prototype.

#include <cstring>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

constexpr uint32_t kBooleanMethod = JS_WRITABLE | JS_CONFIGURABLE;

// The "[[PrimitiveValue]]" of a Boolean object, or null when this is not one or has none.
const ScriptValue* boolean_value(CInstance* self, const char* refusal) {
    VQObjectBase* object = js_this(self);
    if (!JS_ClassIs(object, "Boolean")) {
        JS_ThrowTypeError(refusal);
        return nullptr;
    }
    return JS_FindOwnValue(object, "[[PrimitiveValue]]");
}

}  // namespace

void JS_Boolean_Call(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_SetBool(&result, argc > 0 && JS_ToBoolean(&args[0]));
}

void JS_Boolean_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const bool flag = argc > 0 && JS_ToBoolean(&args[0]);
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* object = made.object;
    object->set_prototype(js_realm().boolean_prototype);
    object->set_class_name("Boolean");
    ScriptValue primitive;
    JS_SetBool(&primitive, flag);
    JS_SetOwnValue(object, "[[PrimitiveValue]]", &primitive, 0);
    ScriptValue holder;
    JS_InitOrdinaryObject(&holder);
    JS_SetOwnValue(holder.object, "constructor", &made, kBooleanMethod);
    JS_SetSlot(object, 0, &holder, kBooleanMethod);
    result = made;
}

void JS_Boolean_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    if (!JS_ClassIs(object, "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    const ScriptValue* value = JS_FindOwnValue(object, "[[PrimitiveValue]]");
    if (value == nullptr || value->kind_of() == VALUE_UNSET) {
        result = "unknown-bool";
        return;
    }
    result = value->real == 0 ? "false" : "true";
}

void JS_Boolean_prototype_valueOf(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    const ScriptValue* value = boolean_value(self, "Boolean.valueOf : object is not a Boolean");
    if (value == nullptr || value->kind_of() == VALUE_UNSET) return;
    uint64_t bits = 0;
    std::memcpy(&bits, &value->real, sizeof bits);
    JS_SetBool(&result, bits != 0);
}

void JS_Boolean_Init() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    prototype->set_class_name("Boolean");
    prototype->set_prototype(js_realm().object_prototype);
    prototype->flags |= 1;
    js_realm().boolean_prototype = prototype;
    ScriptValue no;
    JS_SetBool(&no, false);
    JS_SetOwnValue(prototype, "[[PrimitiveValue]]", &no, 0);
    JS_AddMethod(prototype, "toString", JS_Boolean_prototype_toString, 0, 0);
    JS_AddMethod(prototype, "valueOf", JS_Boolean_prototype_valueOf, 0, 0);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_Boolean_Call, 0);
    JS_SetOwnPointer(constructor.object, "[[Construct]]",
                     reinterpret_cast<const void*>(&JS_Boolean_Construct));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetSlot(constructor.object, 0, &made, kBooleanMethod);
    JS_SetGlobal("Boolean", &constructor, 0);
}
