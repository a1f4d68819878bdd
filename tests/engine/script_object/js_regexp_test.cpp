/*
 * Checks that RegExp is present in the library with the expected shape while calling it,
 * constructing it or using its prototype's members raises a ReferenceError. One test goes through
 * those entry points, the other compares the prototype's links and attributes.
 */
#include <functional>

#include "engine/base/hot_counters.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

using JsRegExpTest = JsLibraryTest;

}  // namespace

// RegExp exists only as names: every way in raises the same ReferenceError.
TEST_F(JsRegExpTest, EveryMemberIsUnimplemented) {
    ScriptValue constructor = Global("RegExp");
    ASSERT_TRUE(JS_IsObjectValue(&constructor));
    // Slot 0 of a constructor object holds its prototype.
    ScriptValue prototype = ObjectValue(JS_SlotObject(constructor.object, 0));
    ASSERT_NE(prototype.object, nullptr);
    // The construct routine is kept as a raw pointer under an internal name, so it is fetched and
    // cast back to be called directly.
    auto construct = reinterpret_cast<TRoutine>(JS_OwnPointer(constructor.object, "[[Construct]]"));
    ASSERT_NE(construct, nullptr);
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"call",
         [&] {
             Apply(constructor, g_hot.code.global_object(), {Text("a+"), Text("g")});
         }},
        {"construct",
         [&] {
             ScriptValue result;
             ScriptValue args[] = {Text("a+")};
             construct(result, nullptr, nullptr, 1, args);
         }},
        {"toString", [&] { Invoke(prototype, "toString"); }},
        {"exec", [&] { Invoke(prototype, "exec", {Text("aaa")}); }},
        {"test", [&] { Invoke(prototype, "test", {Text("aaa")}); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, the error of the previous case would satisfy the check even if this
        // case raised nothing.
        JS_ExceptionReset();
        c.run();
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    }
    // The String members that would take a pattern are names only as well.
    for (const char* member : {"match", "search"}) {
        JS_ExceptionReset();
        Invoke(ObjectValue(JS_SlotObject(Global("String").object, 0)), member, {Text("a")});
        EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function") << member;
    }
}

TEST_F(JsRegExpTest, PrototypeAndConstructorShape) {
    ScriptValue constructor = Global("RegExp");
    VQObjectBase* prototype = JS_SlotObject(constructor.object, 0);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype, js_realm().regexp_prototype);
    // An ordinary object: the class entries are plain properties nothing reads.
    EXPECT_TRUE(JS_ClassIs(prototype, "Object"));
    EXPECT_EQ(prototype->prototype(), js_realm().object_prototype);
    // The entry says RegExp while the class check above answers Object: these bracketed names are
    // ordinary values with no attributes set and don't steer the object.
    EXPECT_EQ(Describe(prototype, "[[Class]]"), "0:RegExp");
    EXPECT_EQ(Describe(prototype, "[[Extensible]]"), "0:true");
    EXPECT_EQ(JS_FindOwnValue(prototype, "[[Prototype]]")->object, js_realm().object_prototype);
    for (const char* member : {"toString", "exec", "test"}) {
        // 6 is writable and configurable but not enumerable, so the members stay out of
        // enumeration.
        EXPECT_EQ(Describe(prototype, member).substr(0, 2), "6:") << member;
        EXPECT_EQ(AsText(Member(Member(ObjectValue(prototype), member), "length")), "0");
    }
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->object, constructor.object);
    // No attribute is set, so the link back to the constructor can't be rewritten, listed or
    // removed.
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->flags & JS_ATTRIBUTES, 0u);
    EXPECT_EQ(Describe(g_hot.code.global_object(), "RegExp").substr(0, 2), "0:");
    EXPECT_EQ(AsText(Member(constructor, "length")), "0");
}
