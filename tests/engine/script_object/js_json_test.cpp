/*
 * Checks JSON parsing and writing together with the global number parsers. Text goes through the
 * library functions, and the results are read back as members, joined elements or text. Cases that
 * must leave the result alone on an error call the native function directly with a preset value.
 * Error cases reset the pending exception first, so an old message cannot satisfy a later check.
 */
#include "engine/script_object/js_json.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

using JsJsonTest = JsLibraryTest;

}  // namespace

TEST_F(JsJsonTest, ParseValuesOfEveryKind) {
    ScriptValue array = Static("JSON", "parse", {Text("[1, true, null, \"s\"]")});
    // Elements joins the items with a bar. In this text form true reads as 1, and null reads as
    // undefined.
    EXPECT_EQ(Elements(array), "1|1|undefined|s");
    ScriptValue nested = Static("JSON", "parse", {Text("{\"x\": {\"y\": 2}}")});
    EXPECT_EQ(AsText(Member(Member(nested, "x"), "y")), "2");
    // Parsed members carry attribute value 7, the same one these tests pass to Define.
    EXPECT_EQ(Describe(nested.object, "x").substr(0, 2), "7:");
    EXPECT_EQ(AsText(Static("JSON", "parse", {Text("null")})), "undefined");
}

TEST_F(JsJsonTest, MalformedTextIsASyntaxError) {
    struct Case {
        std::vector<ScriptValue> args;
        const char* thrown;
    } cases[] = {
        {{Text("{\"a\": 1")}, "SyntaxError: JSON.parse - error parsing input data"},
        {{Text("[1, 2")}, "SyntaxError: JSON.parse - error parsing input data"},
        {{Text("{} x")}, "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {{}, "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 0 of input"},
    };
    // Positions count from 0: in "{} x" the stray x is at 3. A call without arguments fails at
    // position 0, as there is no text to read.
    for (auto& c : cases) {
        JS_ExceptionReset();
        Static("JSON", "parse", c.args);
        EXPECT_EQ(Thrown(), c.thrown);
    }
}

TEST_F(JsJsonTest, StringifyForms) {
    // Numbers are written with six decimals, so 1.5 becomes "1.500000".
    EXPECT_EQ(AsText(Static("JSON", "stringify", {ScriptValue(1.5)})), "1.500000");
    EXPECT_EQ(AsText(Static("JSON", "stringify", {Text("hi")})), "\"hi\"");
    EXPECT_EQ(AsText(Static("JSON", "stringify", {ScriptValue()})), "null");
    EXPECT_EQ(AsText(Static("JSON", "stringify",
                            {Apply(Global("Array"), nullptr, {ScriptValue(1.0), ScriptValue(2.0)})})),
              "{ }");
}

TEST_F(JsJsonTest, NestedObjectsRoundTrip) {
    // The text already uses the writer's own spacing, so the round trip can be compared exactly.
    const char* text = "{ \"a\": { \"b\": \"c\" } }";
    ScriptValue parsed = Static("JSON", "parse", {Text(text)});
    ScriptValue written = Static("JSON", "stringify", {parsed});
    EXPECT_EQ(AsText(written), text);
    ScriptValue again = Static("JSON", "parse", {written});
    EXPECT_EQ(AsText(Member(Member(again, "a"), "b")), "c");
    ScriptValue list = Static("JSON", "parse", {Text("[[1, 2], {\"k\": [3]}]")});
    // Array elements are read by index names: element 1, then its member k, then element 0.
    EXPECT_EQ(AsText(Member(Member(Member(list, "1"), "k"), "0")), "3");
    EXPECT_EQ(Elements(Member(list, "0")), "1|2");
}

TEST_F(JsJsonTest, CyclicObjectIsATypeError) {
    VQObjectBase* a = NewObject();
    VQObjectBase* b = NewObject();
    // The two objects refer to each other, so the walk meets the first one again while it is still
    // being written.
    Define(a, "b", ObjectValue(b), 7);
    Define(b, "a", ObjectValue(a), 7);
    // The preset 4 must survive, which shows that a failed call leaves no partial text.
    ScriptValue result(4.0);
    ScriptValue argument = ObjectValue(a);
    JS_JSON_stringify(result, nullptr, nullptr, 1, &argument);
    EXPECT_EQ(Thrown(), "TypeError: JSON.stringify - cyclic object value");
    EXPECT_EQ(AsText(result), "4");
    // A shared object that is not a cycle is written twice.
    JS_ExceptionReset();
    VQObjectBase* shared = NewObject();
    VQObjectBase* holder = NewObject();
    Define(holder, "x", ObjectValue(shared), 7);
    Define(holder, "y", ObjectValue(shared), 7);
    // The text starts with { "x": and a space, which fills positions 0 to 6, so the first empty
    // object begins at 7.
    EXPECT_EQ(AsText(Static("JSON", "stringify", {ObjectValue(holder)})).find("{ }"), 7u);
    EXPECT_EQ(Thrown(), "");
}

TEST_F(JsJsonTest, NestingPastTheDepthLimitIsATypeErrorNotASilentCut) {
    // Tests both sides of the limit: 64 nested objects are written in full, and 65 raise an error.
    for (const int levels : {64, 65}) {
        JS_ExceptionReset();
        VQObjectBase* inner = NewObject();
        Define(inner, "leaf", ScriptValue(1.0), 7);
        // The innermost object counts as level 1, so 64 levels need 63 wrappers.
        for (int level = 1; level < levels; ++level) {
            VQObjectBase* outer = NewObject();
            Define(outer, "in", ObjectValue(inner), 7);
            inner = outer;
        }
        ScriptValue result(4.0);
        ScriptValue argument = ObjectValue(inner);
        JS_JSON_stringify(result, nullptr, nullptr, 1, &argument);
        if (levels == 64) {
            EXPECT_EQ(Thrown(), "");
            EXPECT_NE(AsText(result).find("\"leaf\": 1"), std::string::npos);
        } else {
            EXPECT_EQ(Thrown(), "TypeError: JSON.stringify - value nested too deeply");
            EXPECT_EQ(AsText(result), "4");
        }
    }
}

// Integers wrap to signed 32 bits: 4294967297 is one more than 2 to the 32nd and gives 1, while
// 2147483648 gives -2147483648. A float beyond the range of a double, such as 1e999, gives NaN.
TEST_F(JsJsonTest, ParseIntAndParseFloatTable) {
    // With radix 10, "0x1A" stops at the x and yields 0; without a radix the prefix selects 16, so
    // "-0x1A" is -26. Radix 36 is accepted, while 1 and 37 give NaN. Tab, line feed, form feed,
    // carriage return and space are skipped at the front, but a vertical tab is not.
    struct Case {
        const char* function;
        std::vector<ScriptValue> args;
        const char* result;
    } cases[] = {
        {"parseInt", {Text(" 42px")}, "42"},
        {"parseInt", {Text("-0x1A")}, "-26"},
        {"parseInt", {Text("0x1A"), ScriptValue(10.0)}, "0"},
        {"parseInt", {Text("z"), ScriptValue(36.0)}, "35"},
        {"parseInt", {Text("12"), ScriptValue(1.0)}, "NaN"},
        {"parseInt", {Text("12"), ScriptValue(37.0)}, "NaN"},
        {"parseInt", {Text("")}, "NaN"},
        {"parseInt", {Text("4294967297")}, "1"},
        {"parseInt", {Text("2147483648")}, "-2147483648"},
        {"parseInt", {Text("\v7")}, "NaN"},
        {"parseInt", {Text("\t\n\f\r 7")}, "7"},
        {"parseInt", {}, "NaN"},
        {"parseFloat", {Text("3.5e2kg")}, "350"},
        {"parseFloat", {Text("1e999")}, "NaN"},
        {"parseFloat", {Text(".")}, "NaN"},
        {"parseFloat", {}, "NaN"},
    };
    for (auto& c : cases)
        EXPECT_EQ(AsText(Apply(Global(c.function), nullptr, c.args)), c.result) << c.function;
}
