#pragma once
// Library tests: the global object built as start-up builds it in the runtime's full mode, and
// helpers that call members the way compiled code does.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/script_object/js_array.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/variable/global_variables.h"
#include "tests/engine/script_object/js_fixture.h"

class JsLibraryTest : public JsRuntimeTest {
protected:
    void SetUp() override {
        JsRuntimeTest::SetUp();
        global_object_create();
        JS_InitGlobalObjects();
    }
    void TearDown() override {
        JsRuntimeTest::TearDown();
        global_object_free();
    }

    static ScriptValue Global(const char* name) {
        ScriptValue value;
        JS_Get(g_hot.code.global_object(), &value, name);
        return value;
    }
    static ScriptValue Member(const ScriptValue& object, const char* name) {
        ScriptValue value;
        JS_Get(object.object, &value, name);
        return value;
    }
    // Calls the function value with this and the arguments.
    static ScriptValue Apply(const ScriptValue& function, VQObjectBase* self, std::vector<ScriptValue> args) {
        ScriptValue result;
        JS_CallFunction(self, &result, function.object, int(args.size()), args.data());
        return result;
    }
    // object.method(args...)
    static ScriptValue Invoke(const ScriptValue& object, const char* method,
                              std::vector<ScriptValue> args = {}) {
        return Apply(Member(object, method), object.object, std::move(args));
    }
    // Constructor.method(args...) of a global constructor.
    static ScriptValue Static(const char* constructor, const char* method,
                              std::vector<ScriptValue> args = {}) {
        return Invoke(Global(constructor), method, std::move(args));
    }
    static ScriptValue ArrayOf(std::initializer_list<ScriptValue> values) {
        std::vector<ScriptValue> copies(values);
        ScriptValue array;
        JS_NewArray(&array, int32_t(copies.size()), copies.data());
        return array;
    }
    // An array whose elements at the "hole" positions are left unset.
    static ScriptValue ArrayWithHoles(std::initializer_list<ScriptValue> values,
                                      std::initializer_list<int> holes) {
        ScriptValue array = ArrayOf(values);
        VQObjectBase* store = JS_ElementStore(array.object);
        for (int hole : holes) {
            value_release(&store->slots[hole]);
            store->slots[hole].kind = VALUE_UNSET;
        }
        return array;
    }
    // Elements as texts joined by "|", a hole as "_".
    static std::string Elements(const ScriptValue& array) {
        VQObjectBase* store = JS_ElementStore(array.object);
        if (store == nullptr) return "not an array";
        std::string text;
        for (int32_t i = 0; i < store->slot_count; ++i) {
            if (i > 0) text += "|";
            const ScriptValue& element = store->slots[i];
            text += element.kind_of() == VALUE_UNSET ? "_" : AsText(element);
        }
        return text;
    }
    static int32_t Count(const ScriptValue& array) { return JS_ElementStore(array.object)->slot_count; }
};
