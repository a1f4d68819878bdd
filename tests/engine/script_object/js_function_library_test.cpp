/*
 * Checks how script functions are called through apply and call, and which errors they raise for
 * bad receivers and argument lists. A native function records its receiver, argument count and
 * argument text in one shared record, and returns a fixed text. The tests wrap that function in a
 * script object, invoke it through the library members, then compare the record with the expected
 * values. Since the record outlives each call, tests that must detect a missing call reset it
 * first.
 */
#include "tests/engine/script_object/js_library_fixture.h"

#include "engine/base/hot_counters.h"

namespace {

using JsFunctionLibraryTest = JsLibraryTest;

// The count of -1 means the function never ran, which a real call with no arguments (0) cannot
// produce.
struct SeenCall {
    VQObjectBase* self = nullptr;
    int argc = -1;
    std::string args;
};
SeenCall& seen_call() {
    static SeenCall s;
    return s;
}
void RecordLibraryCall(ScriptValue& result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    seen_call().self = js_this(self);
    seen_call().argc = argc;
    seen_call().args.clear();
    // Joins the arguments with commas, so 1 and "b" give "1,b" and no arguments give an empty
    // text.
    for (int i = 0; i < argc; ++i) seen_call().args += (i > 0 ? "," : "") + JsRuntimeTest::AsTextOf(args[i]);
    result = "called";
}

}  // namespace

TEST_F(JsFunctionLibraryTest, ApplyThisAndArgumentLists) {
    ScriptValue f = ObjectValue(NewFunction(RecordLibraryCall));
    ScriptValue o = ObjectValue(NewObject());
    struct Case {
        std::vector<ScriptValue> args;
        VQObjectBase* self;
        int argc;
        const char* passed;
    } cases[] = {
        {{o, Null()}, o.object, 0, ""},
        {{o}, o.object, 0, ""},
        {{Null()}, g_hot.code.global_object(), 0, ""},
        {{ScriptValue(), ArrayOf({ScriptValue(1.0), Text("b")})}, g_hot.code.global_object(), 2, "1,b"},
    };
    for (auto& c : cases) {
        seen_call() = SeenCall();
        EXPECT_EQ(AsText(Invoke(f, "apply", c.args)), "called");
        EXPECT_EQ(seen_call().self, c.self);
        EXPECT_EQ(seen_call().argc, c.argc);
        EXPECT_EQ(seen_call().args, c.passed);
    }
    // An array-like object: its "length" and index names.
    VQObjectBase* like = NewObject();
    // The length says 2 but only index 0 is defined, so the missing element must arrive as
    // undefined rather than shorten the list.
    Define(like, "length", ScriptValue(2.0), 7);
    Define(like, "0", Text("x"), 7);
    Invoke(f, "apply", {o, ObjectValue(like)});
    EXPECT_EQ(seen_call().args, "x,undefined");
}

TEST_F(JsFunctionLibraryTest, ApplyRefusesBadListsAndLengths) {
    ScriptValue f = ObjectValue(NewFunction(RecordLibraryCall));
    struct Case {
        double length;
        const char* thrown;
    } cases[] = {
        {-1, "RangeError: Invalid array length"},
        {1e12, "RangeError: Invalid array length"},
        {4294967295.0, "RangeError: Invalid array length"},
        {0, ""},
    };
    // The largest 32-bit length, 4294967295, is refused just like -1 and 1e12. A length of 0 is
    // accepted and calls with no arguments.
    for (auto& c : cases) {
        JS_ExceptionReset();
        seen_call() = SeenCall();
        VQObjectBase* like = NewObject();
        Define(like, "length", ScriptValue(c.length), 7);
        Invoke(f, "apply", {Null(), ObjectValue(like)});
        EXPECT_EQ(Thrown(), c.thrown) << c.length;
        // An empty expected error means the function ran with 0 arguments. Otherwise the reset
        // value -1 must remain, which shows that the error came before the call.
        EXPECT_EQ(seen_call().argc, *c.thrown == 0 ? 0 : -1) << c.length;
    }
    JS_ExceptionReset();
    Invoke(f, "apply", {Null(), ScriptValue(5.0)});
    EXPECT_EQ(Thrown(), "TypeError: Second argument to Function.prototype().apply is not an object");
}

TEST_F(JsFunctionLibraryTest, CallWrapsPrimitivesAndDefaultsToTheGlobalObject) {
    ScriptValue f = ObjectValue(NewFunction(RecordLibraryCall));
    Invoke(f, "call", {ScriptValue(7.0), Text("a")});
    ASSERT_NE(seen_call().self, nullptr);
    // The number 7 becomes an object of its own: neither null nor the global object.
    EXPECT_NE(seen_call().self, g_hot.code.global_object());
    EXPECT_EQ(seen_call().args, "a");
    for (const ScriptValue& this_arg : {Null(), ScriptValue()}) {
        Invoke(f, "call", {this_arg});
        EXPECT_EQ(seen_call().self, g_hot.code.global_object());
        EXPECT_EQ(seen_call().argc, 0);
    }
    Invoke(f, "call");
    EXPECT_EQ(seen_call().self, g_hot.code.global_object());
}

TEST_F(JsFunctionLibraryTest, NonCallablesAndUnimplementedMembers) {
    // This object has function text but no native function behind it, so apply and call must
    // refuse it.
    ScriptValue accessor = ObjectValue(JS_NewBuiltinVariableFunction(nullptr, 0));
    ScriptValue prototype = ObjectValue(js_realm().function_prototype);
    struct Case {
        ScriptValue self;
        const char* member;
        const char* thrown;
    } cases[] = {
        {accessor, "apply", "TypeError: Using Function.prototype().apply on a non-callable object"},
        {accessor, "call", "TypeError: Using Function.prototype().call on a non-callable object"},
        {ObjectValue(NewFunction(RecordLibraryCall)), "bind", "ReferenceError: unimplemented function"},
        {prototype, "toString", "TypeError: NoMessage"},
    };
    for (auto& c : cases) {
        JS_ExceptionReset();
        // The member is read from the prototype and applied to the case's object, so its receiver
        // check runs whatever that object holds itself.
        Apply(Member(prototype, c.member), c.self.object, {});
        EXPECT_EQ(Thrown(), c.thrown) << c.member;
    }
    JS_ExceptionReset();
    Apply(Global("encodeURI"), nullptr, {Text("a")});
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    EXPECT_EQ(AsText(Invoke(accessor, "toString")), "function () {}");
    EXPECT_EQ(AsText(Apply(prototype, nullptr, {})), "undefined");
    // A preset 4 reveals whether the call writes its result; a fresh value could not.
    ScriptValue untouched(4.0);
    JS_CallFunction(nullptr, &untouched, Global("Function").object, 0, nullptr);
    EXPECT_EQ(AsText(untouched), "4");
}
