/*
 * Checks the Object constructor, its static members and the Object prototype, then the names that
 * start-up places on the global object. Many checks use a text of the form attributes:value, in
 * which bit 1 means enumerable and 7 means all three attributes, so 0:1 is a value 1 with every
 * attribute off. Objects are mostly built directly with chosen attributes, and the library calls
 * are then judged by what they report or change.
 */
#include <algorithm>

#include "engine/base/hot_counters.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

using JsObjectLibraryTest = JsLibraryTest;

// Serves as a getter in the freeze test, where reading the property must give 3, and as an
// ordinary function object in the class name test.
void Three(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    result = 3.0;
}

// Element texts in text order, joined by "|" (names come in the enumeration's order).
std::string Sorted(const ScriptValue& array) {
    std::vector<std::string> texts;
    VQObjectBase* store = JS_ElementStore(array.object);
    for (int32_t i = 0; i < store->slot_count; ++i) texts.push_back(JsRuntimeTest::AsTextOf(store->slots[i]));
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "|") + text;
    return joined;
}

// Builds an object whose fields have all attributes on. It serves both for a single property
// descriptor and for the map from names to descriptors that create and defineProperties take,
// which is why calls to it are nested.
ScriptValue Descriptor(std::initializer_list<std::pair<const char*, ScriptValue>> fields) {
    ScriptValue value;
    JS_InitOrdinaryObject(&value);
    VQObjectBase* object = value.object;
    for (const auto& field : fields) {
        // The fields of an initializer list are const, and the setter is given a pointer to a
        // value it may write, so it gets a copy.
        ScriptValue copy = field.second;
        JS_SetOwnValue(object, field.first, &copy, JS_ATTRIBUTES);
    }
    return value;
}

}  // namespace

TEST_F(JsObjectLibraryTest, PrototypeChainOfTheBuiltObjects) {
    ScriptValue object = Global("Object");
    // The Object prototype ends the chain, so its own prototype is reported as null.
    EXPECT_EQ(Static("Object", "getPrototypeOf", {ObjectValue(js_realm().object_prototype)}).kind_of(),
              uint32_t(VALUE_NULL));
    // The constructor is a function, so it inherits from the function prototype, which in turn
    // leads to the Object prototype.
    EXPECT_EQ(Static("Object", "getPrototypeOf", {object}).object, js_realm().function_prototype);
    EXPECT_EQ(js_realm().function_prototype->prototype(), js_realm().object_prototype);
    EXPECT_EQ(AsText(Member(Member(ObjectValue(js_realm().object_prototype), "hasOwnProperty"), "length")),
              "0");
    EXPECT_EQ(AsText(Member(Member(object, "defineProperty"), "length")), "3");
    // The global object was built before the Object prototype existed.
    EXPECT_EQ(g_hot.code.global_object()->prototype(), nullptr);
}

TEST_F(JsObjectLibraryTest, ConstructAndCall) {
    ScriptValue o = ObjectValue(NewObject());
    for (const std::vector<ScriptValue>& args : {std::vector<ScriptValue>{}, {ScriptValue()}, {Null()}}) {
        ScriptValue made = Apply(Global("Object"), nullptr, args);
        ASSERT_TRUE(JS_IsObjectValue(&made));
        EXPECT_NE(made.object, o.object);
        EXPECT_EQ(made.object->prototype(), js_realm().object_prototype);
    }
    // An object argument comes back as the same object, not as a copy.
    EXPECT_EQ(Apply(Global("Object"), nullptr, {o}).object, o.object);
}

TEST_F(JsObjectLibraryTest, CreateAndDefineProperties) {
    ScriptValue p = ObjectValue(NewObject());
    ScriptValue made =
        Static("Object", "create", {p, Descriptor({{"x", Descriptor({{"value", ScriptValue(1.0)}})}})});
    ASSERT_TRUE(JS_IsObjectValue(&made));
    EXPECT_EQ(made.object->prototype(), p.object);
    // The descriptor gives just a value, so the attributes it leaves out are off. The next check
    // makes sure that x went to the new object and not to its prototype.
    EXPECT_EQ(Describe(made.object, "x"), "0:1");
    EXPECT_EQ(Describe(p.object, "x"), "absent");
    EXPECT_EQ(Static("Object", "create", {Null()}).object->prototype(), nullptr);
    // Both calls are refused: 5 is neither an object nor null, and a properties argument that is
    // passed but holds nothing is not treated like one left out.
    for (const std::vector<ScriptValue>& args :
         {std::vector<ScriptValue>{ScriptValue(5.0)}, {p, ScriptValue()}}) {
        JS_ExceptionReset();
        Static("Object", "create", args);
        EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    }
    // Every descriptor is checked before anything is defined.
    ScriptValue o = ObjectValue(NewObject());
    JS_ExceptionReset();
    // The entry a is valid and b, a plain 5, is not; a must stay absent although it comes first in
    // the list.
    Static("Object", "defineProperties",
           {o, Descriptor({{"a", Descriptor({{"value", ScriptValue(1.0)}})}, {"b", ScriptValue(5.0)}})});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_EQ(Describe(o.object, "a"), "absent");
}

TEST_F(JsObjectLibraryTest, NamesKeysAndOwnPropertyQueries) {
    VQObjectBase* o = NewObject();
    Define(o, "a", ScriptValue(1.0), 7);
    // Attributes 6 leave out the enumerable bit, so keys skips this property while
    // getOwnPropertyNames lists it.
    Define(o, "hidden", ScriptValue(2.0), 6);
    // A property that holds a default value still exists: keys and hasOwnProperty report it, but
    // propertyIsEnumerable answers false and getOwnPropertyDescriptor gives undefined.
    Define(o, "u", ScriptValue(), 7);
    ScriptValue keys = Static("Object", "keys", {ObjectValue(o)});
    EXPECT_EQ(Sorted(keys), "a|u");
    EXPECT_EQ(JS_ElementStore(keys.object)->slots[0].flags & JS_ATTRIBUTES, 7u);
    EXPECT_EQ(Sorted(Static("Object", "getOwnPropertyNames", {ObjectValue(o)})), "a|hidden|u");
    EXPECT_EQ(
        Sorted(Static("Object", "getOwnPropertyNames", {ObjectValue(js_realm().object_prototype)})),
        "constructor|hasOwnProperty|isPrototypeOf|propertyIsEnumerable|toLocaleString|toString|valueOf");
    struct Case {
        const char* member;
        const char* name;
        const char* answer;
    } cases[] = {
        {"hasOwnProperty", "u", "true"},
        {"hasOwnProperty", "zz", "false"},
        {"propertyIsEnumerable", "u", "false"},
        {"propertyIsEnumerable", "a", "true"},
        {"propertyIsEnumerable", "hidden", "false"},
    };
    for (auto& c : cases)
        EXPECT_EQ(AsText(Invoke(ObjectValue(o), c.member, {Text(c.name)})), c.answer) << c.name;
    EXPECT_EQ(AsText(Invoke(ObjectValue(o), "hasOwnProperty")), "false");  // reads undefined
    EXPECT_EQ(AsText(Static("Object", "getOwnPropertyDescriptor", {ObjectValue(o), Text("u")})), "undefined");
    // Without an argument the answer is 0 and not the text false.
    EXPECT_EQ(AsText(Invoke(ObjectValue(o), "isPrototypeOf", {})), "0");
}

TEST_F(JsObjectLibraryTest, SealFreezeAndExtensibility) {
    VQObjectBase* o = NewObject();
    Define(o, "quiet", ScriptValue(1.0), JS_CONFIGURABLE);
    Static("Object", "preventExtensions", {ObjectValue(o)});
    EXPECT_EQ(AsText(Static("Object", "isExtensible", {ObjectValue(o)})), "false");
    EXPECT_EQ(AsText(Static("Object", "isSealed", {ObjectValue(o)})),
              "true");  // non-enumerable ones are not examined

    VQObjectBase* f = NewObject();
    // A pair with a getter and no setter.
    ScriptValue pair = ObjectValue(JS_NewAccessorPair(NewFunction(Three), nullptr));
    Define(f, "x", pair, JS_ENUMERABLE | JS_CONFIGURABLE);
    Define(f, "y", ScriptValue(1.0), 7);
    EXPECT_EQ(AsText(Static("Object", "isFrozen", {ObjectValue(f)})), "false");
    Static("Object", "freeze", {ObjectValue(f)});
    // Freezing takes x from 5 to 1 and y from 7 to 1: the enumerable bit stays, and the getter
    // still runs and yields 3.
    EXPECT_EQ(Describe(f, "x"), "1:3");
    EXPECT_EQ(Describe(f, "y"), "1:1");
    EXPECT_EQ(AsText(Static("Object", "isFrozen", {ObjectValue(f)})), "true");
    JS_ExceptionReset();
    Static("Object", "keys", {ScriptValue(1.0)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(JsObjectLibraryTest, PrototypeToStringNamesTheClass) {
    // The text is built from the object's class name. The function prototype's class name has
    // brackets of its own, hence the doubled ones.
    struct Case {
        ScriptValue self;
        const char* text;
    } cases[] = {
        {ArrayOf({}), "[object Array]"},
        {ObjectValue(NewFunction(Three)), "[object Function]"},
        {ObjectValue(js_realm().function_prototype), "[object [[Function]]]"},
        {ObjectValue(NewObject()), "[object Object]"},
    };
    ScriptValue to_string = Member(ObjectValue(js_realm().object_prototype), "toString");
    for (auto& c : cases) EXPECT_EQ(AsText(Apply(to_string, c.self.object, {})), c.text);
    EXPECT_EQ(AsText(Invoke(ObjectValue(NewObject()), "toLocaleString")), "[object Object]");
}

TEST_F(JsObjectLibraryTest, GlobalObjectAndBuiltinsObject) {
    EXPECT_EQ(Describe(g_hot.code.global_object(), "Object"), "0:" + AsText(Global("Object")));
    EXPECT_EQ(AsText(Global("NaN")), "NaN");
    EXPECT_EQ(AsText(Global("Infinity")), "Infinity");
    // The global object holds itself under this name; the builtins object has no such own
    // property, as checked below.
    EXPECT_EQ(Global("global").object, g_hot.code.global_object());
    EXPECT_EQ(Global("pv").object, JS_BuiltinsObject());
    EXPECT_EQ(g_hot.code.global_object()->scope(), JS_BuiltinsObject());
    EXPECT_EQ(JS_FindOwnValue(JS_BuiltinsObject(), "global"), nullptr);
    EXPECT_TRUE(is_global_builtin_variable("room_speed"));
    EXPECT_FALSE(is_global_builtin_variable("x"));
    // The text is converted to a number first, and abc becomes NaN. The call works without a this
    // object.
    EXPECT_EQ(AsText(Apply(Global("isNaN"), nullptr, {Text("abc")})), "true");
}
