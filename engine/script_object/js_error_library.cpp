// The seven error constructors with their prototypes and the shared toString of error prototypes.

#include <string>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

// The text of a property through ToString; false with an exception raised or pending.
bool property_text(VQObjectBase* object, const char* name, std::string* out) {
    ScriptValue value;
    // Reading a property can raise an exception, so the unwinding test has to come before the
    // value is converted.
    JS_Get(object, &value, name);
    if (JS_ExceptionUnwinding()) return false;
    ScriptValue text;
    const int status = JS_ToString(&text, &value);
    // Status 1 leaves the throwing to this function; with status 2 an exception is already pending
    // and must not be replaced.
    if (status == 1) JS_ThrowTypeError("NoMessage");
    if (status != 0) return false;
    const char* chars = value_get_text(&text);
    *out = chars != nullptr ? chars : "";
    return true;
}

}  // namespace

void JS_Error_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    VQObjectBase* object = js_this(self);
    // The prototypes made below carry the class name "Error" too, so they pass this test
    // themselves.
    if (!JS_ClassIs(object, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string name;
    std::string message;
    // The name is read first, and if that fails the message is not read at all. Name "RangeError"
    // and message "bad" give "RangeError: bad"; when either is empty, the other stands alone
    // without the colon.
    if (!property_text(object, "name", &name) || !property_text(object, "message", &message)) return;
    if (name.empty()) {
        result = message.c_str();
    } else if (message.empty()) {
        result = name.c_str();
    } else {
        result = (name + ": " + message).c_str();
    }
}

// Builds one prototype and its constructor, links them to each other and returns the constructor,
// which is not yet a global. The prototype goes into place, where JS_Error_Init finds it as the
// parent of later kinds. The same routine serves plain calls and construction.
VQObjectBase* JS_Error_MakeConstructor(const char* kind_name, TRoutine routine, VQObjectBase** place,
                                       VQObjectBase* parent) {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    *place = prototype;
    prototype->set_class_name("Error");
    prototype->set_prototype(parent);
    prototype->flags |= 1;
    ScriptValue text(kind_name);
    JS_SetOwnValue(prototype, "name", &text, 0);
    text = "";
    JS_SetOwnValue(prototype, "message", &text, 0);
    JS_AddMethod(prototype, "toString", JS_Error_prototype_toString, 0, 0);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, routine, 0);
    JS_SetOwnPointer(constructor.object, "[[Construct]]", reinterpret_cast<const void*>(routine));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    JS_SetSlot(constructor.object, 0, &made, JS_WRITABLE | JS_CONFIGURABLE);
    return constructor.object;
}

// The routines stand in the order of JSErrorKind, since the kind is the index; a new kind needs
// its entry at the same position.
void JS_Error_Init() {
    static const TRoutine routines[JS_ERROR_KIND_COUNT] = {
        JS_ConstructError,       JS_ConstructEvalError, JS_ConstructRangeError, JS_ConstructReferenceError,
        JS_ConstructSyntaxError, JS_ConstructTypeError, JS_ConstructURIError,
    };
    VQObjectBase* constructors[JS_ERROR_KIND_COUNT] = {};
    for (int32_t kind = 0; kind < JS_ERROR_KIND_COUNT; ++kind) {
        // JS_ERROR has to be built before the other kinds, because their prototypes inherit from
        // its prototype, read here from the place the earlier pass filled.
        VQObjectBase* parent = kind == JS_ERROR ? js_realm().object_prototype : js_error_prototype(JS_ERROR);
        const JSErrorKind k = JSErrorKind(kind);
        constructors[kind] =
            JS_Error_MakeConstructor(JS_ErrorKindName(k), routines[kind], &js_error_prototype(k), parent);
    }
    for (int32_t kind = 0; kind < JS_ERROR_KIND_COUNT; ++kind) {
        ScriptValue constructor;
        JS_SetObject(&constructor, constructors[kind]);
        JS_SetGlobal(JS_ErrorKindName(JSErrorKind(kind)), &constructor, 0);
    }
}
