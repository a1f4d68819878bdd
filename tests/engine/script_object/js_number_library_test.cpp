/*
 * Checks the Boolean, Number and Error families of the global object: calling and constructing
 * them, their prototypes, and the texts and errors their members produce. Values reach the members
 * in two ways, through a constructor's own construct routine or through the conversion that wraps
 * a primitive, and both must give objects the members accept. Results are compared as text, or as
 * the thrown error where a call fails. The exception state outlives a call, so the loops that read
 * it clear it before each case.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/hot_counters.h"
#include "tests/engine/script_object/js_library_fixture.h"

namespace {

class JsNumberLibraryTest : public JsLibraryTest {
protected:
    // new Constructor(args...) through its "[[Construct]]".
    static ScriptValue New(const char* constructor, std::vector<ScriptValue> args) {
        // The construct routine is stored as a pointer on the function object itself, so it is
        // fetched and called directly instead of through JS_CallFunction. It gets null for both
        // instances and leaves the new object in the result.
        ScriptValue function = Global(constructor);
        auto routine = reinterpret_cast<TRoutine>(JS_OwnPointer(function.object, "[[Construct]]"));
        ScriptValue result;
        routine(result, nullptr, nullptr, int(args.size()), args.data());
        return result;
    }
    // The primitive wrapped as ToObject wraps it.
    static ScriptValue Wrapped(const ScriptValue& primitive) {
        // No constructor runs here, so a test can give a member a wrapper of the wrong class, such
        // as a number handed to Boolean's toString.
        ScriptValue object;
        F_JS_ToObject(&object, &primitive);
        return object;
    }
    // A constructor's prototype (its slot 0).
    static ScriptValue Prototype(const char* constructor) {
        return ObjectValue(JS_SlotObject(Global(constructor).object, 0));
    }
    // A plain call, without construction, passes the global object as this.
    static ScriptValue Call(const char* constructor, std::vector<ScriptValue> args) {
        return Apply(Global(constructor), g_hot.code.global_object(), std::move(args));
    }
    // "text" or the thrown error.
    static std::string Outcome(const ScriptValue& result) {
        // The error is read first and wins: when something was thrown, the result is not looked
        // at.
        const std::string thrown = Thrown();
        return thrown.empty() ? AsText(result) : thrown;
    }
};

const double kJsNumberLibraryInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST_F(JsNumberLibraryTest, BooleanCallConstructAndMembers) {
    // No argument, the empty text and NaN convert to false, and a text with characters to true.
    EXPECT_EQ(AsText(Call("Boolean", {})), "false");
    EXPECT_EQ(AsText(Call("Boolean", {Text("")})), "false");
    EXPECT_EQ(AsText(Call("Boolean", {ScriptValue(std::nan(""))})), "false");
    EXPECT_EQ(AsText(Call("Boolean", {Text("x")})), "true");
    // Constructed from false, the object must hand back a value of boolean kind that is still
    // false; the object's own presence must not turn it into true.
    ScriptValue made = New("Boolean", {Bool(false)});
    ASSERT_TRUE(JS_IsObjectValue(&made));
    EXPECT_EQ(Invoke(made, "valueOf").kind_of(), uint32_t(VALUE_BOOL));
    EXPECT_EQ(AsText(Invoke(made, "valueOf")), "false");
    EXPECT_EQ(AsText(Invoke(New("Boolean", {ScriptValue(2.0)}), "toString")), "true");
    // Slot 0 holds an object whose constructor is the new Boolean object.
    VQObjectBase* holder = JS_SlotObject(made.object, 0);
    // An assertion that ends the test, because the next line searches this object.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(JS_FindOwnValue(holder, "constructor")->object, made.object);
    ScriptValue prototype = Prototype("Boolean");
    // The prototype is itself a Boolean holding false, so its members accept it as this.
    EXPECT_EQ(AsText(Invoke(prototype, "toString")), "false");
    ScriptValue to_string = Member(prototype, "toString");
    struct Case {
        const char* member;
        const char* thrown;
    } refusals[] = {
        {"toString", "TypeError: Boolean.toString : object is not a Boolean"},
        {"valueOf", "TypeError: Boolean.valueOf : object is not a Boolean"},
    };
    for (auto& c : refusals) {
        JS_ExceptionReset();
        // The wrapped 1.0 is an object of the wrong class, so the refusal comes from the class
        // check and not from a missing object.
        Apply(Member(prototype, c.member), Wrapped(ScriptValue(1.0)).object, {});
        EXPECT_EQ(Thrown(), c.thrown);
    }
}

TEST_F(JsNumberLibraryTest, NumberCallConstructAndConstants) {
    EXPECT_EQ(AsText(Call("Number", {})), "0");
    EXPECT_EQ(AsText(Call("Number", {Text("12")})), "12");
    ScriptValue made = New("Number", {});
    // The primitive is kept as an own property with attributes 0; the text after the colon is its
    // value, 0 when no argument was given.
    EXPECT_EQ(Describe(made.object, "[[PrimitiveValue]]"), "0:0");
    EXPECT_EQ(AsText(Invoke(New("Number", {Text("7.5")}), "valueOf")), "7.5");
    ScriptValue prototype = Prototype("Number");
    EXPECT_EQ(AsText(Invoke(prototype, "valueOf")), "0");
    ScriptValue number = Global("Number");
    EXPECT_EQ(Member(number, "MIN_VALUE").real, 5e-324);
    EXPECT_EQ(Member(number, "MAX_VALUE").real, 1.7976931348623157e308);
    EXPECT_EQ(Member(number, "NEGATIVE_INFINITY").real, -kJsNumberLibraryInf);
    uint64_t bits = 0;
    const double nan = Member(number, "NaN").real;
    // NaN is unequal to itself, so comparing the doubles would fail even for the right constant.
    // The bits are compared instead, which also pins the exact pattern: every bit below the sign
    // is set.
    std::memcpy(&bits, &nan, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    EXPECT_EQ(Member(number, "call").kind_of(), uint32_t(VALUE_UNSET));
    EXPECT_EQ(Describe(number.object, "MAX_VALUE").substr(0, 2), "0:");
    // Every member that reads the number refuses a this that is not a Number object.
    const ScriptValue not_numbers[] = {Wrapped(Text("s")), Wrapped(Bool(true)), ObjectValue(NewObject())};
    for (const ScriptValue& self : not_numbers) {
        for (const char* member : {"valueOf", "toLocaleString", "toFixed", "toExponential", "toPrecision"}) {
            JS_ExceptionReset();
            // The argument 2 is within the digit range of the three formatting members, so the
            // error can come from the this check alone.
            ScriptValue result = Apply(Member(prototype, member), self.object, {ScriptValue(2.0)});
            EXPECT_EQ(Thrown(), "TypeError: NoMessage") << member << " on " << self.object->class_name();
        }
    }
    JS_ExceptionReset();
    // Tested apart from the loop because toString refuses with a message of its own.
    Apply(Member(prototype, "toString"), NewObject(), {});
    EXPECT_EQ(Thrown(),
              "TypeError: Cannot use Number.prototype().toString on an object which is not of type Number.");
}

TEST_F(JsNumberLibraryTest, NumberFormatsAgainstTheirTable) {
    const char* const radix_error =
        "RangeError: Number.prototype().toString radix must be between 2 and 36 inclusive.";
    const char* const fixed_error =
        "RangeError: Number.prototype().toFixed fraction digits should be >= 1 and <= 20";
    const char* const exp_error =
        "RangeError: Number.prototype().toExponential fraction digits should be >= 1 and <= 20";
    const char* const precision_error =
        "RangeError: Number.prototype().toPrecision fraction digits should be > 1 and <= 20";
    // Some rows pin rules that are easy to lose. A radix counts when it is the sole argument: 255
    // with (16) gives ff, but with (16, 1) gives 255. For toFixed, NaN digits act as 0, and the
    // tie 2.5 goes to the even 2. The double nearest 1.005 lies just below it, hence 1.00. In base
    // 2, -2.5 is -10.1, that is 2 + 1/2. For toPrecision, 1 digit is accepted while 0, 21 and NaN
    // are refused.
    struct Case {
        double value;
        const char* member;
        std::vector<ScriptValue> args;
        const char* outcome;
    } cases[] = {
        {255, "toString", {ScriptValue(16.0)}, "ff"},
        {255, "toString", {ScriptValue(10.0)}, "255"},
        {255, "toString", {}, "255"},
        {255, "toString", {ScriptValue(1.0)}, radix_error},
        {255, "toString", {ScriptValue(37.0)}, radix_error},
        {255, "toString", {ScriptValue(1e10)}, radix_error},
        {255, "toString", {ScriptValue(16.0), ScriptValue(1.0)}, "255"},
        {-2.5, "toString", {ScriptValue(2.0)}, "-10.1"},
        {0.5, "toString", {ScriptValue(2.0)}, "0.1"},
        {0, "toString", {ScriptValue(36.0)}, "0"},
        {-kJsNumberLibraryInf, "toString", {ScriptValue(2.0)}, "-Infinity"},
        {std::nan(""), "toString", {ScriptValue(2.0)}, "NaN"},
        {1.005, "toFixed", {ScriptValue(2.0)}, "1.00"},
        {1e21, "toFixed", {ScriptValue(2.0)}, "1e+21"},
        {-1e21, "toFixed", {ScriptValue(0.0)}, "-1000000000000000000000"},
        {2.5, "toFixed", {}, "2"},
        {2.5, "toFixed", {ScriptValue(21.0)}, fixed_error},
        {2.5, "toFixed", {ScriptValue(-1.0)}, fixed_error},
        {2.5, "toFixed", {ScriptValue(std::nan(""))}, "2"},
        {-kJsNumberLibraryInf, "toFixed", {ScriptValue(2.0)}, "-Infinity"},
        {std::nan(""), "toFixed", {ScriptValue(2.0)}, "NaN"},
        {123.456, "toExponential", {}, "1.23456e+02"},
        {123.456, "toExponential", {ScriptValue(1.0)}, "1.2e+02"},
        {123.456, "toExponential", {ScriptValue(21.0)}, exp_error},
        {kJsNumberLibraryInf, "toExponential", {}, "Infinity"},
        {5, "toPrecision", {ScriptValue(3.0)}, "5.00"},
        {-5, "toPrecision", {ScriptValue(3.0)}, "-5.0"},
        {0.5, "toPrecision", {ScriptValue(3.0)}, "0.5"},
        {123.456, "toPrecision", {ScriptValue(1.0)}, "1e+02"},
        {123.456, "toPrecision", {}, "123.456"},
        {123.456, "toPrecision", {ScriptValue(0.0)}, precision_error},
        {123.456, "toPrecision", {ScriptValue(21.0)}, precision_error},
        {123.456, "toPrecision", {ScriptValue(std::nan(""))}, precision_error},
        {-kJsNumberLibraryInf, "toPrecision", {ScriptValue(3.0)}, "-Infinity"},
    };
    for (auto& c : cases) {
        JS_ExceptionReset();
        ScriptValue result = Invoke(Wrapped(ScriptValue(c.value)), c.member, c.args);
        EXPECT_EQ(Outcome(result), c.outcome) << c.value << " " << c.member;
    }
}

TEST_F(JsNumberLibraryTest, FormatsStayInsideTheirBuffers) {
    // The largest magnitudes with the most digits each format allows, and fractions that never end.
    ScriptValue huge = Wrapped(ScriptValue(-1.7976931348623157e308));
    // Sign, 309 integer digits, point and 20 decimals make 331 characters.
    EXPECT_EQ(AsText(Invoke(huge, "toFixed", {ScriptValue(20.0)})).size(), 1u + 309 + 1 + 20);
    // The largest double lies just below 2^1024, so base 2 needs 1024 digits after the sign.
    EXPECT_EQ(AsText(Invoke(huge, "toString", {ScriptValue(2.0)})).size(), 1u + 1024);
    const std::string third =
        AsText(Invoke(Wrapped(ScriptValue(-1e-300 / 3)), "toString", {ScriptValue(3.0)}));
    EXPECT_EQ(third.substr(0, 3), "-0.");
    // A binary fraction has no finite form in base 3, so the formatter must stop by itself; the
    // text has to stay under 1280 characters.
    EXPECT_LT(third.size(), 1280u);
    // By hand: 0.1 * 36 = 3.6 gives the digit 3, then 0.6 * 36 = 21.6 gives 21, written l, and the
    // remainder 0.6 repeats.
    EXPECT_EQ(AsText(Invoke(Wrapped(ScriptValue(0.1)), "toString", {ScriptValue(36.0)})).substr(0, 6),
              "0.3lll");
}

TEST_F(JsNumberLibraryTest, ErrorConstructorsPrototypesAndToString) {
    const char* const kinds[] = {"Error",       "EvalError", "RangeError", "ReferenceError",
                                 "SyntaxError", "TypeError", "URIError"};
    ScriptValue error_prototype = Prototype("Error");
    for (const char* kind : kinds) {
        ScriptValue prototype = Prototype(kind);
        ASSERT_TRUE(JS_IsObjectValue(&prototype)) << kind;
        EXPECT_EQ(Describe(prototype.object, "name"), std::string("0:") + kind);
        EXPECT_EQ(Describe(prototype.object, "message"), "0:");
        EXPECT_EQ(Member(prototype, "constructor").object, Global(kind).object);
        // Error's prototype inherits from the Object prototype, and the other six inherit from
        // Error's.
        EXPECT_EQ(prototype.object->prototype(),
                  std::strcmp(kind, "Error") == 0 ? js_realm().object_prototype : error_prototype.object);
        // The prototype's message is empty, so the text is the bare name, with no colon.
        EXPECT_EQ(AsText(Invoke(prototype, "toString")), kind);
        ScriptValue made = New(kind, {Text("boom")});
        EXPECT_EQ(AsText(Invoke(made, "toString")), std::string(kind) + ": boom");
    }
    // The throwers build on the same prototypes.
    JS_ThrowRangeError("far");
    // The thrown object has to be read before the reset that follows.
    EXPECT_EQ(js_exception_state().current.object->prototype(), Prototype("RangeError").object);
    JS_ExceptionReset();
    VQObjectBase* custom = NewObject();
    // The class name is what lets toString accept this plain object; the same call on an object
    // without it, further down, is a TypeError.
    custom->set_class_name("Error");
    struct Case {
        ScriptValue name;
        ScriptValue message;
        const char* text;
    } cases[] = {
        {Text(""), Text("only message"), "only message"},
        {Text("Named"), Text(""), "Named"},
        {ScriptValue(7.0), ScriptValue(8.0), "7: 8"},
    };
    for (auto& c : cases) {
        Define(custom, "name", c.name, 7);
        Define(custom, "message", c.message, 7);
        EXPECT_EQ(AsText(Apply(Member(error_prototype, "toString"), custom, {})), c.text);
    }
    Apply(Member(error_prototype, "toString"), NewObject(), {});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // A name or message without a text form (an object with no prototype, so no toString or
    // valueOf) is a TypeError, not a missing text.
    VQObjectBase* bare = NewObject();
    bare->set_prototype(nullptr);
    for (const char* property : {"name", "message"}) {
        JS_ExceptionReset();
        // Both properties are restored to good texts first, so that just the one under test is bad
        // in each round.
        Define(custom, "name", Text("Named"), 7);
        Define(custom, "message", Text("text"), 7);
        Define(custom, property, ObjectValue(bare), 7);
        ScriptValue result(4.0);
        result = Apply(Member(error_prototype, "toString"), custom, {});
        // Just the error type is compared, which leaves the wording of the message open.
        EXPECT_EQ(Thrown().substr(0, 10), "TypeError:") << property;
    }
}
