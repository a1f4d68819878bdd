/*
 * Exercises the function side of the script runtime: calls, the arguments object, new, instanceof,
 * typeof, literals, intrinsic registration and native variable accessors. Native and compiled
 * callbacks store what they receive in file-level globals, and the tests read those back after
 * each call. The base fixture opens an execution context with a catch in place, so a thrown error
 * stays readable as text instead of ending the run. A derived fixture adds a compiled script for
 * the tests that build functions from scripts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/code/builtin_registrar.h"
#include "engine/code/game_descriptor.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"
#include "engine/script/script_table.h"
#include "engine/script_object/js_intrinsics.h"
#include "tests/engine/script_object/js_fixture.h"

namespace {

// Keeps one execution context open for the length of a test. The context and its base frame are
// members because the runtime is given their addresses on entry, so they must outlive the call
// that enters it.
class JsFunctionTest : public JsRuntimeTest {
protected:
    void SetUp() override {
        JsRuntimeTest::SetUp();
        // Throws land on a catch so the tests read the thrown error.
        JS_ContextEnter(&context_, &base_);
        ScriptValue unused;
        // The first offset is where execution continues after a throw; a later test reads it back
        // as code position 100.
        ScriptValue offsets[2] = {ScriptValue(100.0), ScriptValue(-1.0)};
        JS_TryHook(unused, nullptr, nullptr, 2, offsets);
    }
    void TearDown() override {
        // Leaves the context while the runtime still exists; the base class tears that down next.
        JS_ContextLeave(&context_);
        JsRuntimeTest::TearDown();
    }
    // Runs an intrinsic as script code would, with the same instance as self and other. The
    // argument array has eight places, so a caller may pass at most eight values. The arguments
    // are copied, so changes an intrinsic makes to them are not seen by the caller.
    static ScriptValue Call(TRoutine intrinsic, std::initializer_list<ScriptValue> arguments,
                            CInstance* self = nullptr) {
        // Clears any earlier error, so that Thrown() afterwards speaks for this call alone.
        JS_ExceptionReset();
        ScriptValue args[8];
        int argc = 0;
        for (const ScriptValue& a : arguments) args[argc++] = a;
        ScriptValue result;
        intrinsic(result, self, self, argc, args);
        return result;
    }

    JSExecutionContext context_;
    JSFrame base_;
};

// Records this, the argument count and the first argument.
std::string g_js_seen;
VQObjectBase* g_this = nullptr;
// Writes the count, whether self and other are the same instance, and the first argument as text.
// One argument of 7 with matching instances gives "1 same 7".
void RecordJsCall(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    g_this = js_this(self);
    g_js_seen = std::to_string(argc) + (self == other ? " same" : " differ");
    if (argc > 0) {
        ScriptValue text;
        JS_ToString(&text, &args[0]);
        g_js_seen += std::string(" ") + value_get_text(&text);
    }
    result = "returned";
}

TEST_F(JsFunctionTest, CallsBindThisAndPassArguments) {
    VQObjectBase* function = NewFunction(RecordJsCall, 2);
    VQObjectBase* receiver = NewObject();
    ScriptValue result;
    ScriptValue args[1] = {ScriptValue(7.0)};
    // Status 0 is a normal return. The tests also expect 1 for a callee that is not an object and
    // 2 for a call that ended in an exception.
    EXPECT_EQ(JS_CallFunction(receiver, &result, function, 1, args), 0);
    EXPECT_EQ(g_this, receiver);
    EXPECT_EQ(g_js_seen, "1 same 7");
    EXPECT_EQ(AsText(result), "returned");
    // The cast binds the temporary to a const reference so its address can be taken; it lives
    // until the end of the full expression, which covers the call.
    EXPECT_EQ(JS_Call(receiver, &result, &static_cast<const ScriptValue&>(ScriptValue(1.0)), 0, nullptr), 1);
    // A function object without a call property leaves the result alone.
    result = 3.0;
    EXPECT_EQ(JS_CallFunction(receiver, &result, NewObject(), 0, nullptr), 0);
    EXPECT_EQ(result.real, 3.0);
    ScriptValue length;
    JS_Get(function, &length, "length");
    EXPECT_EQ(length.real, 2.0);
    EXPECT_STREQ(function->class_name(), "Function");
}

void Thrower(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowRangeError("inside");
}

TEST_F(JsFunctionTest, ExceptionInsideACallIsStatusTwo) {
    ScriptValue result;
    EXPECT_EQ(JS_CallFunction(NewObject(), &result, NewFunction(Thrower), 0, nullptr), 2);
    EXPECT_EQ(Thrown(), "RangeError: inside");
    // The position has moved to the catch offset that SetUp registered.
    EXPECT_EQ(context_.code_position, 100);
}

TEST_F(JsFunctionTest, ArgumentsObject) {
    VQObjectBase* function = NewFunction(RecordJsCall, 3);
    ScriptValue args[1] = {Text("a")};
    ScriptValue arguments;
    // The last argument decides whether callee is present: false stores the function there, true
    // leaves it unset.
    JS_CreateArgumentsObject(&arguments, function, 1, args, false);
    VQObjectBase* object = arguments.object;
    EXPECT_STREQ(object->class_name(), "Arguments");
    ScriptValue out;
    JS_Get(object, &out, "length");
    EXPECT_EQ(AsText(out), "1");
    // Writable and configurable but not enumerable.
    EXPECT_EQ(JS_FindOwnValue(object, "length")->flags, JS_WRITABLE | JS_CONFIGURABLE);
    VQObjectBase* store = JS_ElementStore(object);
    ASSERT_NE(store, nullptr);
    // Three parameters are declared and one argument is passed: the store gets 3 slots, while
    // length stays 1.
    EXPECT_EQ(store->slot_count, 3);
    const char* expected[] = {"a", "undefined", "undefined"};
    // The places past the passed argument exist and read as undefined, not as unset.
    for (int i = 0; i < 3; ++i) {
        JS_Get(object, &out, std::to_string(i).c_str());
        EXPECT_EQ(AsText(out), expected[i]) << i;
    }
    JS_Get(object, &out, "callee");
    EXPECT_EQ(out.object, function);
    // Element writes go to the store; the count stays.
    ScriptValue value(5.0);
    JS_Put(object, &value, "0", true);
    JS_Get(object, &out, "0");
    EXPECT_EQ(AsText(out), "5");
    JS_Get(object, &out, "length");
    EXPECT_EQ(AsText(out), "1");
    JS_CreateArgumentsObject(&arguments, function, 0, nullptr, true);
    JS_Get(arguments.object, &out, "callee");
    EXPECT_EQ(out.kind_of(), VALUE_UNSET);
}

// The store's size follows the function's length property, which can hold any number. These cases
// show the two ends: 1e12 is cut to the declared limit, and -5 gives no slots.
TEST_F(JsFunctionTest, ArgumentsStoreStaysBoundedByADeclaredLength) {
    VQObjectBase* function = NewFunction(RecordJsCall, 0);
    ScriptValue huge(1e12);
    huge.flags = 0;
    JS_SetOwnValue(function, "length", &huge, 0);
    ScriptValue arguments;
    JS_CreateArgumentsObject(&arguments, function, 0, nullptr, true);
    EXPECT_EQ(JS_ElementStore(arguments.object)->slot_count, JS_DECLARED_ARGUMENTS_LIMIT);
    ScriptValue negative(-5.0);
    JS_SetOwnValue(function, "length", &negative, 0);
    JS_CreateArgumentsObject(&arguments, function, 0, nullptr, true);
    EXPECT_EQ(JS_ElementStore(arguments.object)->slot_count, 0);
}

// Returns an object unrelated to its receiver, so a constructor that used this result would be
// told apart from one that keeps its own object.
void ReturnsOtherObject(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue other;
    JS_InitOrdinaryObject(&other);
    result = other;
}

TEST_F(JsFunctionTest, NewAndInstanceOf) {
    VQObjectBase* constructor = NewFunction(RecordJsCall, 1);
    VQObjectBase* prototype = NewObject();
    // Slot 0 of a function holds the prototype that new gives to the made object and that
    // instanceof looks for.
    JS_SetSlot(constructor, 0, &static_cast<const ScriptValue&>(ObjectValue(prototype)), 6);
    // Construction is looked up as an own internal pointer. A function made by the test helper is
    // given one here so that new accepts it.
    JS_SetOwnPointer(constructor, "[[Construct]]",
                     reinterpret_cast<const void*>(&JS_ConstructScriptFunction));
    // A [[Construct]] that runs only script code: the native function body is not run by it.
    g_js_seen.clear();
    ScriptValue made = Call(JS_Intrinsic_New, {ObjectValue(constructor), ScriptValue(4.0)});
    ASSERT_TRUE(JS_IsObjectValue(&made));
    // The link comes from slot 0, so a change of that slot would change what new produces.
    EXPECT_EQ(made.object->prototype(), prototype);
    EXPECT_EQ(g_js_seen, "");
    // The constructor comes first and the tested value second, the reverse of the order in script
    // source.
    ScriptValue is = Call(JS_Intrinsic_InstanceOf, {ObjectValue(constructor), made});
    EXPECT_EQ(is.kind_of(), VALUE_BOOL);
    EXPECT_EQ(is.real, 1.0);
    is = Call(JS_Intrinsic_InstanceOf, {ObjectValue(constructor), ObjectValue(NewObject())});
    // An unrelated object does not have the prototype in its chain, so the answer is 0.
    EXPECT_EQ(is.real, 0.0);
    is = Call(JS_Intrinsic_InstanceOf, {ObjectValue(constructor), ScriptValue(1.0)});
    // A primitive on the left is simply no instance; it does not throw.
    EXPECT_EQ(is.real, 0.0);
    EXPECT_EQ(Thrown(), "");

    // Without an object in the prototype slot: new gives an object without prototype, instanceof
    // throws.
    VQObjectBase* bare = NewFunction(ReturnsOtherObject);
    JS_SetOwnPointer(bare, "[[Construct]]", reinterpret_cast<const void*>(&JS_ConstructScriptFunction));
    made = Call(JS_Intrinsic_New, {ObjectValue(bare)});
    EXPECT_EQ(made.object->prototype(), nullptr);
    Call(JS_Intrinsic_InstanceOf, {ObjectValue(bare), made});
    EXPECT_EQ(Thrown(), "TypeError: Left-hand side of instanceof is not an object");
}

// Each way of failing has its own message, so the table also fixes the order of the checks. With
// both instanceof operands unset, the left one is reported, though it is the second argument.
TEST_F(JsFunctionTest, NewAndInstanceOfErrors) {
    VQObjectBase* plain = NewObject();
    VQObjectBase* no_has_instance = NewObject();
    // A number under the internal name gives message (2), while a stored null pointer gives
    // message (1), so the two failures stay distinguishable.
    Define(no_has_instance, "[[HasInstance]]", ScriptValue(1.0), 0);
    VQObjectBase* null_has_instance = NewObject();
    JS_SetOwnPointer(null_has_instance, "[[HasInstance]]", nullptr);
    struct Case {
        TRoutine intrinsic;
        std::vector<ScriptValue> args;
        std::string thrown;
    };
    const Case cases[] = {
        {JS_Intrinsic_New, {Unset()}, "ReferenceError: Trying to find a constructor which does not exist"},
        {JS_Intrinsic_New, {}, "ReferenceError: Trying to find a constructor which does not exist"},
        {JS_Intrinsic_New,
         {ScriptValue(1.0)},
         "TypeError: Trying to construct something which isn't an object"},
        {JS_Intrinsic_New,
         {ObjectValue(plain)},
         "TypeError: Trying to construct something that isn't a function"},
        {JS_Intrinsic_InstanceOf, {Unset(), Unset()}, "ReferenceError: lhs of instanceof does not exist"},
        {JS_Intrinsic_InstanceOf,
         {Unset(), ScriptValue(1.0)},
         "ReferenceError: rhs of instanceof does not exist"},
        {JS_Intrinsic_InstanceOf, {}, "ReferenceError: lhs of instanceof does not exist"},
        {JS_Intrinsic_InstanceOf,
         {ScriptValue(1.0), ScriptValue(1.0)},
         "TypeError: Trying to look for instances of something which isn't an object"},
        {JS_Intrinsic_InstanceOf,
         {ObjectValue(no_has_instance), ScriptValue(1.0)},
         "TypeError: Trying to find instances of something which isn't a function (2)"},
        {JS_Intrinsic_InstanceOf,
         {ObjectValue(null_has_instance), ScriptValue(1.0)},
         "TypeError: Trying to find instances of something which isn't a function (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thrown);
        JS_ExceptionReset();
        // Copied because the case is const and the intrinsic takes a pointer to modifiable
        // arguments.
        std::vector<ScriptValue> args = c.args;
        ScriptValue result;
        c.intrinsic(result, nullptr, nullptr, int(args.size()), args.data());
        EXPECT_EQ(Thrown(), c.thrown);
        // Reading the error text does not end the unwinding, hence the reset at the start of each
        // round.
        EXPECT_TRUE(JS_ExceptionUnwinding());
    }
}

TEST_F(JsFunctionTest, TypeOf) {
    // An array value with a null array pointer is enough here, because typeof decides by kind
    // without looking inside.
    ScriptValue array;
    array.kind = VALUE_ARRAY;
    array.array = nullptr;
    VQObjectBase* heir = NewObject();
    // Inheriting from a function does not make an object one: typeof must still say "object".
    heir->set_prototype(NewFunction(RecordJsCall));
    struct Case {
        ScriptValue value;
        const char* expected;
    };
    const Case cases[] = {
        {ScriptValue(1.0), "number"},  {Int32(1), "number"},
        {Text("s"), "string"},         {ScriptValue(), "undefined"},
        {Unset(), "undefined"},        {ObjectValue(NewFunction(RecordJsCall)), "function"},
        {ObjectValue(heir), "object"}, {Null(), "object"},
        {Bool(false), "boolean"},      {array, "[[unknown]]"},
    };
    for (const Case& c : cases) EXPECT_EQ(AsText(Call(JS_Intrinsic_TypeOf, {c.value})), c.expected);
}

TEST_F(JsFunctionTest, LiteralsAndThis) {
    // The arguments are name and value pairs. The repeated name reads back its later value, 2, and
    // the fifth argument has no partner, so it makes no property.
    ScriptValue object = Call(JS_Intrinsic_NewObject,
                              {Text("a"), ScriptValue(1.0), Text("a"), ScriptValue(2.0), Text("dangling")});
    ASSERT_TRUE(JS_IsObjectValue(&object));
    ScriptValue out;
    JS_Get(object.object, &out, "a");
    EXPECT_EQ(AsText(out), "2");
    EXPECT_EQ(object.object->variables()->count, 4);  // two internal properties and both "a" nodes
    JS_Get(object.object, &out, "dangling");
    EXPECT_EQ(out.kind_of(), VALUE_UNSET);

    VQObjectBase* getter = NewFunction(RecordJsCall);
    // The getter is the second argument but lands in slot 0. The undefined first argument leaves
    // slot 1, the setter, unset.
    ScriptValue pair = Call(JS_Intrinsic_NewProperty, {ScriptValue(), ObjectValue(getter)});
    ASSERT_TRUE(JS_IsAccessorPair(&pair));
    EXPECT_EQ(pair.object->get_slot(0)->object, getter);
    EXPECT_EQ(pair.object->get_slot(1)->kind_of(), VALUE_UNSET);

    ScriptValue list = Call(JS_Intrinsic_NewPVLArray, {ScriptValue(1.0), Text("b")});
    ASSERT_EQ(list.kind_of(), VALUE_ARRAY);
    // The arguments become the items of row 0, in order.
    EXPECT_EQ(list.array->rows[0].length, 2);
    EXPECT_STREQ(value_get_text(&list.array->rows[0].items[1]), "b");

    VQObjectBase* self = NewObject();
    EXPECT_EQ(Call(JS_Intrinsic_This, {}, js_self(self)).object, self);
    EXPECT_EQ(Call(JS_Intrinsic_Null, {}).kind_of(), VALUE_NULL);
    ScriptValue doomed = Text("x");
    // Called directly instead of through Call, because the effect shows in the argument itself and
    // Call would hide it in its copy.
    ScriptValue args[1] = {doomed};
    ScriptValue result;
    JS_Intrinsic_Delete(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(args[0].kind_of(), VALUE_UNDEFINED);
}

// Registration: every entry, in order, with flag 1.
std::vector<std::string> g_registered_functions;
// Stands in for the real registrar and stores name/count/flag, such as "$ERROR/1/1". It returns
// the number of entries so far.
int32_t Register(const char* name, TRoutine, int32_t count, uint8_t flag) {
    g_registered_functions.push_back(std::string(name) + "/" + std::to_string(count) + "/" +
                                     std::to_string(flag));
    return int32_t(g_registered_functions.size());
}

TEST_F(JsFunctionTest, IntrinsicsRegistration) {
    g_registered_functions.clear();
    JS_RegisterIntrinsics(Register);
    // The total and a few fixed positions catch an entry that was added, dropped or moved.
    ASSERT_EQ(g_registered_functions.size(), 24u);
    EXPECT_EQ(g_registered_functions.front(), "$ERROR/1/1");
    EXPECT_EQ(g_registered_functions[6], "@@try_hook@@/2/1");
    EXPECT_EQ(g_registered_functions[12], "@@instanceof@@/2/1");
    EXPECT_EQ(g_registered_functions.back(), "@@ForInIteratorDelete@@/0/1");
    // The test helpers end the game with the text as it is, never as a format.
    ScriptValue args[1] = {Text("100% %s failed")};
    ScriptValue result;
    JS_Intrinsic_Error(result, nullptr, nullptr, 1, args);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "100% %s failed");
}

}  // namespace

namespace {

// A compiled script: records this and its first argument, and returns an object of its own.
VQObjectBase* g_script_this = nullptr;
std::string g_script_argument;
// Compiled scripts take an array of pointers to values and return the result by reference, unlike
// native functions, which take an array of values.
ScriptValue& ScriptBody(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                        ScriptValue** args) {
    // A null here means self and other differed, so comparing with the receiver checks both at
    // once.
    g_script_this = self == other ? js_this(self) : nullptr;
    g_script_argument = argc > 0 ? JsRuntimeTest::AsTextOf(*args[0]) : "";
    ScriptValue returned;
    JS_InitOrdinaryObject(&returned);
    result = returned;
    return result;
}
// The script table keeps the address of this entry, so it must last as long as the script does.
const CompiledFunction kScriptBody = {"gml_Script_scr_ctor", nullptr, ScriptBody};

// Adds one script with a compiled body to the base fixture. The script is added after the base
// setup and the script table is finished before the base teardown.
class JsScriptFunctionTest : public JsFunctionTest {
protected:
    void SetUp() override {
        JsFunctionTest::SetUp();
        index_ = Script_Add("scr_ctor", 0);
        Script_Get(index_)->compiled = &kScriptBody;
    }
    void TearDown() override {
        Script_Finish();
        JsFunctionTest::TearDown();
    }
    int32_t index_ = -1;
};

TEST_F(JsScriptFunctionTest, ScriptFunctionsCallAndConstruct) {
    // A script is named by its index added to VARIABLE_ID_BASE, so index 0 would be the base
    // itself.
    ScriptValue function =
        Call(JS_CreateFunctionFromScript, {ScriptValue(double(VARIABLE_ID_BASE + index_))});
    ASSERT_TRUE(JS_IsObjectValue(&function));
    EXPECT_STREQ(function.object->class_name(), "Function");
    EXPECT_EQ(AsText(Call(JS_Intrinsic_TypeOf, {function})), "function");
    // Describe puts the attribute flags before the colon and the value after it: no flags, and
    // length 0.
    EXPECT_EQ(Describe(function.object, "length"), "0:0");
    VQObjectBase* prototype = JS_SlotObject(function.object, 0);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(function.object->get_slot(0)->flags, JS_WRITABLE | JS_CONFIGURABLE);
    // The prototype points back to its function, as in any script function.
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->object, function.object);
    EXPECT_EQ(JS_FindOwnValue(prototype, "constructor")->flags, JS_WRITABLE | JS_CONFIGURABLE);

    VQObjectBase* receiver = NewObject();
    ScriptValue result;
    ScriptValue args[1] = {Text("arg")};
    EXPECT_EQ(JS_CallFunction(receiver, &result, function.object, 1, args), 0);
    EXPECT_EQ(g_script_this, receiver);
    EXPECT_EQ(g_script_argument, "arg");
    EXPECT_TRUE(JS_IsObjectValue(&result));

    // new gives the object it made, even though the script returns another one.
    ScriptValue made = Call(JS_Intrinsic_New, {function, ScriptValue(8.0)});
    ASSERT_TRUE(JS_IsObjectValue(&made));
    // The body ran again with the new object as its receiver, replacing the one recorded by the
    // plain call above.
    EXPECT_EQ(made.object, g_script_this);
    EXPECT_EQ(made.object->prototype(), prototype);
    // The constructor is taken off the list first, so the script sees 8 as its first argument.
    EXPECT_EQ(g_script_argument, "8");
    EXPECT_EQ(Call(JS_Intrinsic_InstanceOf, {function, made}).real, 1.0);

    // An id that names no script leaves the result alone.
    ScriptValue untouched = Call(JS_CreateFunctionFromScript, {ScriptValue(double(VARIABLE_ID_BASE + 999))});
    // Call starts from an undefined result, so undefined here means nothing was written.
    EXPECT_EQ(untouched.kind_of(), VALUE_UNDEFINED);
}

}  // namespace

namespace {

// The value -1 means no accessor has run, since the accessors are expected to pass index 0.
int32_t g_variable_index = -1;
VQObjectBase* g_variable_instance = nullptr;
double g_variable_written = 0.0;
bool VariableGetter(CInstance* instance, int32_t index, ScriptValue* result) {
    g_variable_instance = js_this(instance);
    g_variable_index = index;
    *result = 33.0;
    return true;
}
bool VariableSetter(CInstance* instance, int32_t index, ScriptValue* value) {
    g_variable_instance = js_this(instance);
    g_variable_index = index;
    g_variable_written = value->real;
    return true;
}

TEST_F(JsFunctionTest, BuiltInVariableAccessorsCallTheVariableWithIndexZero) {
    // Wraps a variable's native getter and setter in a pair that works like one made by script
    // code.
    VQObjectBase* pair = JS_MakeNativeAccessor(VariableGetter, VariableSetter);
    const ScriptValue pair_value = ObjectValue(pair);
    VQObjectBase* instance = NewObject();
    ScriptValue out;
    JS_CallGetter(instance, &out, &pair_value);
    EXPECT_EQ(out.real, 33.0);
    EXPECT_EQ(g_variable_index, 0);
    EXPECT_EQ(g_variable_instance, instance);
    // Reset so that the 0 read after the store must come from the setter, not from the earlier
    // read.
    g_variable_index = -1;
    JS_CallSetter(instance, &static_cast<const ScriptValue&>(ScriptValue(4.0)), &pair_value);
    EXPECT_EQ(g_variable_written, 4.0);
    EXPECT_EQ(g_variable_index, 0);
    // The accessor functions: lengths 0 and 1, constructible as plain objects, not callable.
    VQObjectBase* getter = pair->get_slot(0)->object;
    VQObjectBase* setter = pair->get_slot(1)->object;
    EXPECT_EQ(Describe(getter, "length"), "0:0");
    EXPECT_EQ(Describe(setter, "length"), "0:1");
    EXPECT_FALSE(JS_ObjectIsCallable(getter));
    ScriptValue made = Call(JS_Intrinsic_New, {ObjectValue(getter)});
    EXPECT_TRUE(JS_IsObjectValue(&made));
    // A getter-only pair: writing does nothing, and a pair without getter reads undefined.
    VQObjectBase* read_only = JS_MakeNativeAccessor(VariableGetter, nullptr);
    // Starts at 0, so a setter that ran by mistake would leave 9.
    g_variable_written = 0.0;
    JS_CallSetter(instance, &static_cast<const ScriptValue&>(ScriptValue(9.0)),
                  &static_cast<const ScriptValue&>(ObjectValue(read_only)));
    EXPECT_EQ(g_variable_written, 0.0);
    // A preset 1 shows that the read really writes undefined and does not just skip the result.
    out = 1.0;
    JS_CallGetter(instance, &out,
                  &static_cast<const ScriptValue&>(ObjectValue(JS_MakeNativeAccessor(nullptr, nullptr))));
    EXPECT_EQ(out.kind_of(), VALUE_UNDEFINED);
}

}  // namespace
