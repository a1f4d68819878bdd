#include <cmath>
#include <limits>

#include "tests/engine/script_object/js_library_fixture.h"

namespace {

using JsArrayTest = JsLibraryTest;

// Records every callback call as "element@index" and answers by a rule.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}
void RecordAndPassOdd(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    calls().push_back(JsRuntimeTest::AsTextOf(args[0]) + "@" + JsRuntimeTest::AsTextOf(args[1]));
    JS_SetBool(&result, argc > 0 && std::fmod(args[0].real, 2) != 0);
}
void Doubled(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    calls().push_back(JsRuntimeTest::AsTextOf(args[1]));
    result = args[0].real * 2;
}
void Sum(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    calls().push_back(JsRuntimeTest::AsTextOf(args[2]));
    result = args[0].real + args[1].real;
}
void HalfOrder(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    result = 0.5;
}
void Descending(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    result = args[1].real - args[0].real;
}
// Empties the array it walks on the first call.
void Truncate(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    calls().push_back(JsRuntimeTest::AsTextOf(args[1]));
    ScriptValue zero(0.0);
    JS_Put(args[2].object, &zero, "length", false);
    value_set_undefined(&result);
}

}  // namespace

TEST_F(JsArrayTest, ConstructorLengthsAndArguments) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<ScriptValue> args;
        const char* elements;
        const char* thrown;
    } cases[] = {
        {{ScriptValue(3.0)}, "_|_|_", ""},
        {{ScriptValue(-1.0)}, "", "RangeError: NoMessage"},
        {{ScriptValue(1.5)}, "", "RangeError: NoMessage"},
        {{ScriptValue(4294967296.0)}, "", "RangeError: NoMessage"},
        {{ScriptValue(nan)}, "", ""},
        {{ScriptValue(inf)}, "", ""},
        {{Int32(2)}, "_|_", ""},
        {{Int32(-2)}, "", "RangeError: NoMessage"},
        {{Text("ab")}, "ab", ""},
        {{}, "", ""},
        {{ScriptValue(1.0), ScriptValue(2.0)}, "1|2", ""},
    };
    for (auto& c : cases) {
        JS_ExceptionReset();
        ScriptValue array = Apply(Global("Array"), nullptr, c.args);
        EXPECT_EQ(Thrown(), c.thrown);
        if (*c.thrown == 0) {
            EXPECT_EQ(Elements(array), c.elements);
        }
    }
    EXPECT_EQ(AsText(Static("Array", "isArray", {ArrayOf({})})), "true");
    EXPECT_EQ(AsText(Static("Array", "isArray", {ObjectValue(js_realm().array_prototype)})), "false");
    EXPECT_EQ(AsText(Static("Array", "isArray", {})), "false");
}

TEST_F(JsArrayTest, WritesPastTheEndGrowByHalfAndLeaveOneHole) {
    ScriptValue array = ArrayOf({});
    VQObjectBase* store = JS_ElementStore(array.object);
    std::vector<int32_t> capacities;
    for (int i = 0; i <= 6; ++i) {
        ScriptValue value{double(i)};
        JS_Put(array.object, &value, std::to_string(i).c_str(), false);
        capacities.push_back(store->slot_capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 3, 4, 6, 6, 9}));

    ScriptValue sparse = ArrayOf({});
    ScriptValue value(7.0);
    JS_Put(sparse.object, &value, "5", false);
    EXPECT_EQ(Elements(sparse), "undefined|undefined|undefined|undefined|_|7");
    EXPECT_EQ(AsText(Member(sparse, "length")), "6");
}

TEST_F(JsArrayTest, IndexReadsPastTheEndStopOnTheArray) {
    ScriptValue array = ArrayWithHoles({ScriptValue(1.0), ScriptValue(2.0)}, {1});
    ScriptValue inherited(9.0);
    JS_SetOwnValue(js_realm().array_prototype, "1", &inherited, JS_ATTRIBUTES);
    JS_SetOwnValue(js_realm().array_prototype, "5", &inherited, JS_ATTRIBUTES);
    EXPECT_EQ(AsText(Member(array, "1")), "9");  // a hole searches the prototypes
    EXPECT_EQ(AsText(Member(array, "5")), "undefined");
    ScriptValue named(3.0);
    JS_Put(array.object, &named, "", false);
    EXPECT_EQ(AsText(Member(array, "")), "3");
    EXPECT_EQ(Elements(array), "1|_");
}

TEST_F(JsArrayTest, LengthSetterGrowsRoomButShrinkingReleasesSlots) {
    ScriptValue array = ArrayOf({ScriptValue(1.0), ScriptValue(2.0)});
    ScriptValue five(5.0);
    JS_Put(array.object, &five, "length", false);
    EXPECT_EQ(AsText(Member(array, "length")), "2");  // kept: the count does not follow the room
    EXPECT_EQ(Elements(Invoke(array, "concat")), "1|2|undefined|undefined|undefined");

    ScriptValue texts = ArrayOf({Text("a"), Text("b"), Text("c"), Text("d")});
    ScriptValue one(1.0);
    JS_Put(texts.object, &one, "length", false);
    VQObjectBase* store = JS_ElementStore(texts.object);
    EXPECT_EQ(AsText(Member(texts, "length")), "1");
    for (int32_t i = 1; i < store->slot_capacity; ++i)
        EXPECT_EQ(store->slots[i].kind_of(), uint32_t(VALUE_UNSET));
    EXPECT_EQ(Elements(texts), "a");
}

TEST_F(JsArrayTest, JoinAndToStringTable) {
    struct Case {
        ScriptValue array;
        std::vector<ScriptValue> args;
        const char* text;
    } cases[] = {
        {ArrayWithHoles({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)}, {1}), {}, "1,3"},
        {ArrayWithHoles({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)}, {2}), {}, "1,2,"},
        {ArrayOf({Null(), ScriptValue(), ScriptValue(1.0)}), {}, ",,1"},
        {ArrayOf({ScriptValue(1.0), ScriptValue(2.0)}), {ScriptValue()}, "1undefined2"},
        {ArrayOf({ScriptValue(1.0), ScriptValue(2.0)}), {Text("-")}, "1-2"},
        {ArrayOf({}), {}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(AsText(Invoke(c.array, "join", c.args)), c.text);
    EXPECT_EQ(AsText(Invoke(ArrayOf({ScriptValue(1.0), Text("x")}), "toString")), "1,x");
    ScriptValue no_join = ArrayOf({});
    ScriptValue undefined;
    JS_SetOwnValue(no_join.object, "join", &undefined, JS_ATTRIBUTES);
    EXPECT_EQ(AsText(Invoke(no_join, "toString")), "[object Array]");
}

TEST_F(JsArrayTest, ConcatDropsHolesAndTextsOtherItems) {
    ScriptValue x = ArrayWithHoles({ScriptValue(3.0), ScriptValue(4.0), ScriptValue(5.0)}, {1});
    ScriptValue joined =
        Invoke(ArrayOf({ScriptValue(1.0), ScriptValue(2.0)}), "concat", {x, ScriptValue(6.0)});
    EXPECT_EQ(Elements(joined), "1|2|3|5|6");
    EXPECT_EQ(JS_ElementStore(joined.object)->slots[4].kind_of(), uint32_t(VALUE_STRING));
    EXPECT_EQ(Elements(Invoke(ArrayOf({ScriptValue(1.0)}), "concat", {ScriptValue(2.0), Bool(true)})),
              "1|2|true");
}

TEST_F(JsArrayTest, StackAndQueueMembers) {
    ScriptValue empty = ArrayOf({});
    EXPECT_EQ(AsText(Invoke(empty, "pop")), "undefined");
    EXPECT_EQ(AsText(Invoke(empty, "shift")), "undefined");

    ScriptValue array = ArrayOf({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)});
    EXPECT_EQ(AsText(Invoke(array, "pop")), "3");
    EXPECT_EQ(Elements(array), "1|2");
    EXPECT_EQ(AsText(Invoke(array, "push", {ScriptValue(7.0), ScriptValue(8.0)})), "4");
    EXPECT_EQ(Elements(array), "1|2|7|8");
    EXPECT_EQ(AsText(Invoke(array, "shift")), "1");
    EXPECT_EQ(Elements(array), "2|7|8");
    EXPECT_EQ(AsText(Invoke(array, "unshift", {ScriptValue(0.0)})), "4");
    EXPECT_EQ(Elements(array), "0|2|7|8");
    EXPECT_EQ(AsText(Invoke(array, "unshift")), "4");
    Invoke(array, "reverse");
    EXPECT_EQ(Elements(array), "8|7|2|0");
}

TEST_F(JsArrayTest, SliceAndSpliceTable) {
    auto five = [] {
        return ArrayOf(
            {ScriptValue(0.0), ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0), ScriptValue(4.0)});
    };
    struct Case {
        const char* member;
        std::vector<ScriptValue> args;
        const char* result;
        const char* after;
    } cases[] = {
        {"slice", {ScriptValue(1.0), ScriptValue(3.0)}, "1|2", "0|1|2|3|4"},
        {"slice", {ScriptValue(-2.0)}, "3|4", "0|1|2|3|4"},
        {"slice", {}, "0|1|2|3|4", "0|1|2|3|4"},
        {"splice", {ScriptValue(1.0), ScriptValue(2.0)}, "1|2", "0|3|4"},
        {"splice", {ScriptValue(1.0), ScriptValue(1.0), Text("a"), Text("b")}, "1", "0|a|b|2|3|4"},
        {"splice", {ScriptValue(-1.0), ScriptValue(9.0)}, "4", "0|1|2|3"},
        {"splice", {ScriptValue(2.0), ScriptValue(0.0), Text("x")}, "", "0|1|x|2|3|4"},
    };
    for (auto& c : cases) {
        ScriptValue array = five();
        EXPECT_EQ(Elements(Invoke(array, c.member, c.args)), c.result) << c.member;
        EXPECT_EQ(Elements(array), c.after) << c.member;
    }
}

TEST_F(JsArrayTest, SpliceWithFewerThanTwoArgumentsStaysInside) {
    ScriptValue array = ArrayOf({ScriptValue(0.0), ScriptValue(1.0)});
    ScriptValue removed = Invoke(array, "splice", {ScriptValue(1.0)});
    EXPECT_FALSE(errors().empty());  // the missing count is reported as a bad argument
    EXPECT_EQ(Elements(array), "0|1");
    EXPECT_EQ(Elements(removed), "");
}

TEST_F(JsArrayTest, SearchesTable) {
    ScriptValue array = ArrayOf({ScriptValue(1.0), Text("1"), ScriptValue(1.0)});
    struct Case {
        const char* member;
        std::vector<ScriptValue> args;
        const char* result;
    } cases[] = {
        {"indexOf", {ScriptValue(1.0)}, "0"},
        {"indexOf", {Text("1")}, "1"},
        {"indexOf", {ScriptValue(1.0), ScriptValue(1.0)}, "2"},
        {"indexOf", {ScriptValue(1.0), ScriptValue(-1.0)}, "-1"},
        {"indexOf", {}, "-1"},
        {"lastIndexOf", {ScriptValue(1.0)}, "2"},
        {"lastIndexOf", {ScriptValue(1.0), ScriptValue(1.0)}, "0"},
        {"lastIndexOf", {ScriptValue(1.0), ScriptValue(-1.0)}, "-1"},
        {"lastIndexOf", {ScriptValue(1.0), ScriptValue(50.0)}, "2"},
        {"lastIndexOf", {ScriptValue(1.0), ScriptValue(1e9)}, "2"},
    };
    for (auto& c : cases) EXPECT_EQ(AsText(Invoke(array, c.member, c.args)), c.result) << c.member;
}

TEST_F(JsArrayTest, StoreMembersRefuseObjectsThatAreNotArrays) {
    ScriptValue plain = ObjectValue(NewObject());
    for (const char* member : {"indexOf", "lastIndexOf", "sort", "unshift", "forEach", "reduce"}) {
        JS_ExceptionReset();
        Apply(Member(ArrayOf({}), member), plain.object, {ObjectValue(NewFunction(Sum))});
        EXPECT_EQ(Thrown(), "TypeError: NoMessage") << member;
    }
}

TEST_F(JsArrayTest, IterationMembers) {
    ScriptValue callback = ObjectValue(NewFunction(RecordAndPassOdd));
    ScriptValue numbers = ArrayOf({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)});
    calls().clear();
    EXPECT_EQ(AsText(Invoke(numbers, "every", {callback})), "false");
    EXPECT_EQ(calls(), (std::vector<std::string>{"1@0", "2@1"}));
    calls().clear();
    EXPECT_EQ(AsText(Invoke(numbers, "some", {callback})), "true");
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(Elements(Invoke(numbers, "filter", {callback})), "1|3");
    EXPECT_EQ(AsText(Invoke(ArrayOf({}), "every", {callback})), "true");
    EXPECT_EQ(AsText(Invoke(ArrayOf({}), "some", {callback})), "false");

    calls().clear();
    ScriptValue holes = ArrayWithHoles({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)}, {1});
    ScriptValue mapped = Invoke(holes, "map", {ObjectValue(NewFunction(Doubled))});
    EXPECT_EQ(calls(), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(Elements(mapped), "2|_|6");
    ScriptValue trailing = ArrayWithHoles({ScriptValue(1.0), ScriptValue(2.0)}, {1});
    EXPECT_EQ(Elements(Invoke(trailing, "map", {ObjectValue(NewFunction(Doubled))})), "2|_");

    struct Case {
        const char* member;
        const char* thrown;
    } refusals[] = {
        {"every", "TypeError: Could not call comparison function from Array.prototype().every"},
        {"forEach", "TypeError: Could not call comparison function from Array.prototype().forEach"},
        {"map", "TypeError: Could not call comparison function from Array.prototype().map"},
        {"reduceRight", "TypeError: Could not call comparison function from Array.prototype().reduceRight"},
    };
    for (auto& c : refusals) {
        JS_ExceptionReset();
        Invoke(numbers, c.member, {ScriptValue(1.0)});
        EXPECT_EQ(Thrown(), c.thrown);
    }
}

TEST_F(JsArrayTest, CallbackThatEmptiesTheArrayEndsTheWalkSafely) {
    calls().clear();
    ScriptValue array = ArrayOf({Text("a"), Text("b"), Text("c")});
    Invoke(array, "forEach", {ObjectValue(NewFunction(Truncate))});
    EXPECT_EQ(calls(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Count(array), 0);
}

TEST_F(JsArrayTest, ReduceBothWaysAndOnEmptyArrays) {
    ScriptValue sum = ObjectValue(NewFunction(Sum));
    ScriptValue numbers = ArrayOf({ScriptValue(1.0), ScriptValue(2.0), ScriptValue(3.0)});
    calls().clear();
    EXPECT_EQ(AsText(Invoke(numbers, "reduce", {sum})), "6");
    EXPECT_EQ(calls(), (std::vector<std::string>{"1", "2"}));
    calls().clear();
    EXPECT_EQ(AsText(Invoke(numbers, "reduceRight", {sum, ScriptValue(10.0)})), "16");
    EXPECT_EQ(calls(), (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(AsText(Invoke(ArrayOf({}), "reduce", {sum, ScriptValue(4.0)})), "4");
    for (const char* member : {"reduce", "reduceRight"}) {
        JS_ExceptionReset();
        Invoke(ArrayOf({}), member, {sum});
        EXPECT_EQ(Thrown(), "TypeError: Reduce of empty array with no initial value") << member;
    }
}

TEST_F(JsArrayTest, SortTable) {
    struct Case {
        ScriptValue array;
        std::vector<ScriptValue> args;
        const char* sorted;
    } cases[] = {
        {ArrayOf({ScriptValue(3.0), ScriptValue(1.0), ScriptValue(2.0)}), {}, "1|2|3"},
        {ArrayOf({ScriptValue(10.0), ScriptValue(9.0), ScriptValue(1.0)}), {}, "1|10|9"},
        {ArrayOf({ScriptValue(), Text("b"), ScriptValue(), Text("a")}), {}, "a|b|undefined|undefined"},
        {ArrayOf({ScriptValue(1.0), ScriptValue(3.0), ScriptValue(2.0)}),
         {ObjectValue(NewFunction(Descending))},
         "3|2|1"},
        {ArrayOf({ScriptValue(2.0), ScriptValue(1.0)}), {ObjectValue(NewFunction(HalfOrder))}, "2|1"},
        {ArrayWithHoles({Text("b"), Text("c"), Text("a")}, {1}), {}, "_|a|b"},
    };
    for (auto& c : cases) {
        ScriptValue result = Invoke(c.array, "sort", c.args);
        EXPECT_EQ(result.object, c.array.object);
        EXPECT_EQ(Elements(c.array), c.sorted);
    }
    Invoke(ArrayOf({ScriptValue(1.0)}), "sort", {ScriptValue()});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype().sort");
}

TEST_F(JsArrayTest, LibraryWiring) {
    ScriptValue array = ArrayOf({});
    EXPECT_EQ(array.object->prototype(), js_realm().array_prototype);
    EXPECT_EQ(JS_SlotObject(Global("Array").object, 0), js_realm().array_prototype);
    EXPECT_EQ(Member(ObjectValue(js_realm().array_prototype), "constructor").object, Global("Array").object);
    struct Case {
        const char* member;
        const char* length;
    } lengths[] = {{"concat", "1"}, {"join", "0"}, {"slice", "2"}, {"splice", "2"}, {"reduceRight", "1"}};
    for (auto& c : lengths)
        EXPECT_EQ(AsText(Member(Member(array, c.member), "length")), c.length) << c.member;
}

TEST_F(JsArrayTest, ElementsPlacedFromArgumentsStayWritable) {
    ScriptValue array = ArrayOf({ScriptValue(1.0)});
    Invoke(array, "unshift", {ScriptValue(0.0)});
    ScriptValue single = Apply(Global("Array"), nullptr, {Text("a")});
    ScriptValue nine(9.0);
    JS_Put(array.object, &nine, "0", false);
    JS_Put(single.object, &nine, "0", false);
    EXPECT_EQ(Elements(array), "9|1");
    EXPECT_EQ(Elements(single), "9");
}
