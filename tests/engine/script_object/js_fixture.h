/*
 * Surrounds each test with the runtime's setup and cleanup, and gives it short ways to build
 * script values and to turn results into text for comparison. Builders return either a value or a
 * bare object pointer, and such a pointer is good until TearDown frees the objects. The readers
 * work on stored properties and on the shared exception state, so a test can check an outcome with
 * one string.
 */
#pragma once
// Object runtime tests: error reports captured, and every runtime object, iterator and pending
// exception released after each test.

#include <string>

#include "engine/interpreter/bytecode_interpreter.h"
#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "tests/engine/code/error_capture.h"

class JsRuntimeTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        argument_conversion_install();
        bytecode_entries_install();
    }
    // The exception state can still hold a thrown object, so it is reset before the objects are
    // freed; the base class goes last, mirroring SetUp.
    void TearDown() override {
        JS_ExceptionReset();
        JS_FreeObjects();
        ErrorCaptureTest::TearDown();
    }

    static VQObjectBase* NewObject() {
        ScriptValue value;
        JS_InitOrdinaryObject(&value);
        return value.object;
    }
    static VQObjectBase* NewFunction(TRoutine routine, int32_t argument_count = 0) {
        ScriptValue value;
        JS_NewNativeFunction(&value, routine, argument_count);
        return value.object;
    }
    static ScriptValue ObjectValue(VQObjectBase* object) {
        ScriptValue value;
        JS_SetObject(&value, object);
        return value;
    }
    static ScriptValue Text(const char* text) { return ScriptValue(text); }
    static ScriptValue Bool(bool flag) {
        ScriptValue value;
        JS_SetBool(&value, flag);
        return value;
    }
    static ScriptValue Int32(int32_t n) {
        ScriptValue value;
        // The whole 64-bit payload is cleared first, so the bits that the 32-bit write leaves
        // alone are zero.
        value.i64 = 0;
        value.i32 = n;
        value.kind = VALUE_INT32;
        return value;
    }
    static ScriptValue Unset() {
        ScriptValue value;
        value.kind = VALUE_UNSET;
        return value;
    }
    static ScriptValue Null() {
        ScriptValue value;
        value.kind = VALUE_NULL;
        return value;
    }
    // Data property with attribute bits.
    static void Define(VQObjectBase* object, const char* name, const ScriptValue& value,
                       uint32_t attributes) {
        // Attributes travel in the flags of the value itself, so a copy is marked and the caller's
        // value keeps its own flags.
        ScriptValue descriptor = value;
        descriptor.flags = attributes;
        JS_DefineOwnProperty(object, name, &descriptor, false);
    }

public:
    // Opens the protected conversion to code outside the fixture classes.
    static std::string AsTextOf(const ScriptValue& value) { return AsText(value); }

protected:
    // The text ToString gives (or "status N").
    static std::string AsText(const ScriptValue& value) {
        ScriptValue text;
        const int status = JS_ToString(&text, &value);
        if (status != 0) return "status " + std::to_string(status);
        return value_get_text(&text);
    }
    // An own property as "attributes:value", "attributes:accessor" or "absent", read from storage.
    static std::string Describe(VQObjectBase* object, const char* name) {
        const ScriptValue* stored = JS_FindOwnValue(object, name);
        if (stored == nullptr || stored->kind_of() == VALUE_UNSET) return "absent";
        const std::string attributes = std::to_string(stored->flags & JS_ATTRIBUTES);
        // Tested before the conversion, so an accessor pair is named as such and not passed to
        // ToString.
        if (JS_IsAccessorPair(stored)) return attributes + ":accessor";
        return attributes + ":" + AsText(*stored);
    }
    // The thrown error's "name: message", or "" without an exception.
    static std::string Thrown() {
        const ScriptValue& current = js_exception_state().current;
        // A thrown value that is not an object, such as 42, also gives "".
        if (!JS_IsObjectValue(&current)) return "";
        ScriptValue name;
        ScriptValue message;
        JS_Get(current.object, &name, "name");
        JS_Get(current.object, &message, "message");
        return AsText(name) + ": " + AsText(message);
    }
};
