/*
 * Checks the script comparison operations: strict, same-value and abstract equality, the less-than
 * compare, and the predicates that sort property descriptors. The abstract compares return a
 * status and write their answer through an out value: 0 means the answer is there, 1 means an
 * operand had no primitive value and an error was thrown for Thrown() to read. The fixture enters
 * an execution context around each test so that such errors can be raised. Objects take part
 * through native valueOf functions, two of which append to a shared string, so a test can see
 * which operand was converted first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/script_object/js_compare.h"
#include "tests/engine/script_object/js_fixture.h"

namespace {

class JsCompareTest : public JsRuntimeTest {
protected:
    // The base fixture is set up first, then the context is entered, and the try hook is installed
    // last. TearDown leaves the context before the base fixture goes away.
    void SetUp() override {
        JsRuntimeTest::SetUp();
        JS_ContextEnter(&context_, &base_);
        ScriptValue unused;
        ScriptValue offsets[2] = {ScriptValue(1.0), ScriptValue(-1.0)};
        JS_TryHook(unused, nullptr, nullptr, 2, offsets);
    }
    void TearDown() override {
        JS_ContextLeave(&context_);
        JsRuntimeTest::TearDown();
    }
    // Both are members, not locals of SetUp, because JS_ContextEnter takes their addresses and the
    // context is left only in TearDown.
    JSExecutionContext context_;
    JSFrame base_;
};

const double kCompareNaN = std::numeric_limits<double>::quiet_NaN();
const double kCompareInf = std::numeric_limits<double>::infinity();

// Neither routine clears this, so a test must empty it before each compare whose order it reads.
std::string g_order;
void ValueOfOne(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    result = 1.0;
}
void ValueOfLeft(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_order += "x";
    result = 1.0;
}
void ValueOfRight(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_order += "y";
    result = 2.0;
}

TEST_F(JsCompareTest, Equalities) {
    VQObjectBase* a = NewObject();
    VQObjectBase* b = NewObject();
    VQObjectBase* one = NewObject();
    Define(one, "valueOf", ObjectValue(NewFunction(ValueOfOne)), 6);
    // strict, abstract, same value
    struct Case {
        const char* name;
        ScriptValue x;
        ScriptValue y;
        bool strict;
        bool abstract;
        bool same;
    };
    // The strict and same-value columns agree in every row: NaN differs from itself and 0 equals
    // -0 under both. Kind matters as well as number, since a real 1 and an int32 1 are unequal
    // even to the abstract compare. Null equals undefined but not 0. Text, bools and objects are
    // turned into numbers when met by a real, so "1", true and an object whose valueOf gives 1 all
    // equal 1.0.
    const Case cases[] = {
        {"real 1 and int32 1", ScriptValue(1.0), Int32(1), false, false, false},
        {"int32 7 twice", Int32(7), Int32(7), true, true, true},
        {"NaN", ScriptValue(kCompareNaN), ScriptValue(kCompareNaN), false, false, false},
        {"zeros", ScriptValue(0.0), ScriptValue(-0.0), true, true, true},
        {"distinct objects", ObjectValue(a), ObjectValue(b), false, false, false},
        {"same object", ObjectValue(a), ObjectValue(a), true, true, true},
        {"undefined and null", ScriptValue(), Null(), false, true, false},
        {"null and undefined", Null(), ScriptValue(), false, true, false},
        {"text and number", Text("1"), ScriptValue(1.0), false, true, false},
        {"number and text", ScriptValue(1.0), Text("1"), false, true, false},
        {"true and 1", Bool(true), ScriptValue(1.0), false, true, false},
        {"1 and true", ScriptValue(1.0), Bool(true), false, true, false},
        {"null and 0", Null(), ScriptValue(0.0), false, false, false},
        {"undefined and 0", ScriptValue(), ScriptValue(0.0), false, false, false},
        {"valueOf 1 and 1", ObjectValue(one), ScriptValue(1.0), false, true, false},
        {"1 and valueOf 1", ScriptValue(1.0), ObjectValue(one), false, true, false},
        {"texts", Text("ab"), Text("ab"), true, true, true},
        {"bools", Bool(true), Bool(true), true, true, true},
        {"int32 and text", Int32(1), Text("1"), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JS_StrictEquals(&c.x, &c.y), c.strict);
        EXPECT_EQ(JS_SameValue(&c.x, &c.y), c.same);
        ScriptValue out;
        // The answer in out counts only when the status is 0, so a failure stops the test here
        // before out is read.
        ASSERT_EQ(JS_AbstractEquals(&out, &c.x, &c.y), 0);
        EXPECT_EQ(out.real, c.abstract ? 1.0 : 0.0);
    }
    ScriptValue out;
    // This object is given neither valueOf nor toString, so it has no primitive value and the
    // compare returns 1 instead of an answer.
    const ScriptValue bare = ObjectValue(NewObject());
    const ScriptValue number(1.0);
    EXPECT_EQ(JS_AbstractEquals(&out, &bare, &number), 1);
    EXPECT_EQ(Thrown(), "TypeError: Failed to convert left-hand-side of == to a primitive.");
    // Clears the first error, so the next message can only come from the compare with the operands
    // swapped.
    JS_ExceptionReset();
    EXPECT_EQ(JS_AbstractEquals(&out, &number, &bare), 1);
    EXPECT_EQ(Thrown(), "TypeError: Failed to convert right-hand-side of == to a primitive.");
}

TEST_F(JsCompareTest, Relational) {
    struct Case {
        ScriptValue x;
        ScriptValue y;
        const char* expected;  // "1", "0" or "undefined"
    };
    // Two texts compare character by character and a prefix is the lesser, so "a" comes before
    // "ab". Any other pair compares as numbers: "10" against 9.0 asks whether 10 < 9 and gives
    // "0", where a text compare would give "1". Undefined becomes NaN, which makes the answer
    // undefined, while null becomes 0.
    const Case cases[] = {
        {Text("a"), Text("b"), "1"},
        {Text("ab"), Text("a"), "0"},
        {Text("a"), Text("ab"), "1"},
        {Text(""), Text("a"), "1"},
        {Text("a"), Text("a"), "0"},
        {Text("\xC3\xA9"), Text("z"), "0"},
        {ScriptValue(1.0), ScriptValue(kCompareNaN), "undefined"},
        {ScriptValue(-kCompareInf), ScriptValue(0.0), "1"},
        {ScriptValue(0.0), ScriptValue(-0.0), "0"},
        {ScriptValue(kCompareInf), ScriptValue(kCompareInf), "0"},
        {Int32(2), ScriptValue(2.5), "1"},
        {Text("10"), ScriptValue(9.0), "0"},
        {ScriptValue(), ScriptValue(1.0), "undefined"},
        {Null(), ScriptValue(1.0), "1"},
    };
    for (const Case& c : cases) {
        ScriptValue out;
        ASSERT_EQ(JS_AbstractRelationalCompare(&out, &c.x, &c.y, true), 0);
        // The answer is a number and not a bool, so AsText gives "1" or "0" here and not "true" or
        // "false".
        EXPECT_EQ(out.kind_of() == VALUE_UNDEFINED ? "undefined" : AsText(out), c.expected)
            << AsText(c.x) << " < " << AsText(c.y);
    }
}

TEST_F(JsCompareTest, RelationalConversionOrderAndFailure) {
    VQObjectBase* left = NewObject();
    Define(left, "valueOf", ObjectValue(NewFunction(ValueOfLeft)), 6);
    VQObjectBase* right = NewObject();
    Define(right, "valueOf", ObjectValue(NewFunction(ValueOfRight)), 6);
    const ScriptValue x = ObjectValue(left);
    const ScriptValue y = ObjectValue(right);
    ScriptValue out;
    g_order.clear();
    // The last argument says whether the left operand is converted first. With false the right one
    // runs first, giving "yx", yet the question stays x < y: 1 < 2 is still 1.
    ASSERT_EQ(JS_AbstractRelationalCompare(&out, &x, &y, false), 0);
    EXPECT_EQ(g_order, "yx");
    EXPECT_EQ(out.real, 1.0);
    g_order.clear();
    JS_AbstractRelationalCompare(&out, &x, &y, true);
    EXPECT_EQ(g_order, "xy");
    const ScriptValue bare = ObjectValue(NewObject());
    EXPECT_EQ(JS_AbstractRelationalCompare(&out, &x, &bare, true), 1);
    EXPECT_EQ(Thrown(), "TypeError: Comparison failed to convert left argument to primitive value.");
}

// The three kinds of descriptor value are an unset value, which is generic, an accessor pair, and
// anything else such as a number, which is data. The pair counts as an accessor even though both
// its functions are null.
TEST_F(JsCompareTest, DescriptorPredicates) {
    ScriptValue pair;
    JS_SetObject(&pair, JS_NewAccessorPair(nullptr, nullptr));
    const ScriptValue unset = Unset();
    const ScriptValue data(1.0);
    EXPECT_FALSE(JS_IsDataDescriptor(&unset));
    EXPECT_FALSE(JS_IsDataDescriptor(&pair));
    EXPECT_TRUE(JS_IsDataDescriptor(&data));
    EXPECT_TRUE(JS_IsGenericDescriptor(&unset));
    EXPECT_FALSE(JS_IsGenericDescriptor(&data));
}

}  // namespace
