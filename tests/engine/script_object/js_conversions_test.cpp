/*
 * Checks the conversions of script values to numbers, text, integers, booleans, objects and
 * primitives, together with the digit, white-space and code-unit helpers beneath them. Most tests
 * walk a table of inputs and expected results. Conversions that may have to call an object's
 * methods return a status and write their result through an out pointer: 0 for success, 1 when no
 * conversion exists, 2 when a called method throws. The native methods given to test objects
 * append their names to a shared string, which shows which were called and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/code/argument_getters.h"
#include "engine/script_object/js_conversions.h"
#include "tests/engine/script_object/js_fixture.h"

namespace {

class JsConversionsTest : public JsRuntimeTest {};

const double kJsConversionsNaN = std::numeric_limits<double>::quiet_NaN();
const double kJsConversionsInf = std::numeric_limits<double>::infinity();

TEST_F(JsConversionsTest, TextToNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // Empty and blank texts give 0, while leftovers after a number give NaN. Hex digits land in a
    // signed 32-bit integer: 0x7FFFFFFF stays 2147483647, 0xFFFFFFFF becomes -1 and 0x100000000
    // wraps to 0. Hex takes no sign, so "-0x10" is NaN. Decimals out of range go to infinity or 0,
    // and "Infinity" must match in case.
    const Case cases[] = {
        {"", 0.0},
        {" \t\n ", 0.0},
        {" 12 ", 12.0},
        {"12abc", kJsConversionsNaN},
        {"0x1A", 26.0},
        {"0X1a", 26.0},
        {"0x", kJsConversionsNaN},
        {"0xg", kJsConversionsNaN},
        {"0x100000000", 0.0},
        {"0xFFFFFFFF", -1.0},
        {"0x7FFFFFFF", 2147483647.0},
        {" 0x10 ", 16.0},
        {"0x10z", kJsConversionsNaN},
        {"Infinity", kJsConversionsInf},
        {"+Infinity", kJsConversionsInf},
        {"-Infinity", -kJsConversionsInf},
        {"Infinityx", kJsConversionsNaN},
        {"infinity", kJsConversionsNaN},
        {"-5", -5.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"+", kJsConversionsNaN},
        {"-", kJsConversionsNaN},
        {".", kJsConversionsNaN},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"1e", kJsConversionsNaN},
        {"1e+", kJsConversionsNaN},
        {"-0x10", kJsConversionsNaN},
        {"1e400", kJsConversionsInf},
        {"-1e400", -kJsConversionsInf},
        {"1e-400", 0.0},
        {"0.1", 0.1},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"\xC2\xA0"
         "7\xE2\x80\xA8",
         7.0},  // no-break space before, line separator after
        {"\xEF\xBB\xBF"
         "8",
         8.0},  // byte order mark (a format character)
        {"\xE3\x80\x80"
         "9",
         9.0},  // ideographic space
        {"\xC3\xA9", kJsConversionsNaN},
        {"1 2", kJsConversionsNaN},
        {"abc", kJsConversionsNaN},
        {"\xE2", 0.0},  // a lead byte cut short ends the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double got = JS_TextToNumber(c.text);
        // NaN is unequal to itself, so an expected NaN needs its own check and cannot go through
        // EXPECT_EQ.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            EXPECT_EQ(got, c.expected);
            // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign is compared separately.
            EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
        }
    }
}

TEST_F(JsConversionsTest, ToNumberOfKinds) {
    // Starting at 3.0 makes a conversion that writes nothing show up as a wrong result.
    ScriptValue out(3.0);
    ScriptValue undefined;
    ASSERT_EQ(JS_ToNumber(&out, &undefined), 0);
    uint64_t bits;
    // The bits are compared because undefined must give one particular NaN, and comparing doubles
    // cannot tell one NaN from another.
    std::memcpy(&bits, &out.real, sizeof bits);
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    ScriptValue null = Null();
    JS_ToNumber(&out, &null);
    EXPECT_EQ(out.real, 0.0);
    ScriptValue flag = Bool(true);
    JS_ToNumber(&out, &flag);
    EXPECT_EQ(out.real, 1.0);
    ScriptValue n = Int32(-7);
    JS_ToNumber(&out, &n);
    EXPECT_EQ(out.real, -7.0);
    // A kind without a standard type leaves the result as it was.
    ScriptValue pointer;
    JS_SetPointer(&pointer, &out);
    out = 42.0;
    // Status 0 alone is therefore no proof that out was written; callers that need a default must
    // set it beforehand.
    EXPECT_EQ(JS_ToNumber(&out, &pointer), 0);
    EXPECT_EQ(out.real, 42.0);
}

TEST_F(JsConversionsTest, NumberToText) {
    struct Case {
        double number;
        const char* expected;
    };
    // The text uses the fewest digits that identify the double, so 0.1 stays "0.1" while 0.1 + 0.2
    // needs 17 digits. Whole numbers too long for that are filled up with zeros, as in
    // 12345678901234567000. The switch to an exponent depends on the digits as well as the size:
    // 1e21 is written "1e+21", but 1.5e21 is written out in full. On the small side 0.000001 is
    // still plain and 1e-7 is not.
    const Case cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {1e21, "1e+21"},
        {1.5e21, "1500000000000000000000"},
        {123e-20, "1.23e-18"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {kJsConversionsNaN, "NaN"},
        {kJsConversionsInf, "Infinity"},
        {-kJsConversionsInf, "-Infinity"},
        {123.456, "123.456"},
        {1e20, "100000000000000000000"},
        {12345678901234567890.0, "12345678901234567000"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-123e-20, "-1.23e-18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AsText(ScriptValue(c.number)), c.expected);
    }
    EXPECT_EQ(AsText(Int32(5)), "5");
    ScriptValue big;
    // This is -(2^53 + 1), which no double can hold. The expected text ends in 992 because the
    // integer passes through a double, which rounds it to -(2^53).
    big.i64 = -9007199254740993LL;
    big.kind = VALUE_INT64;
    EXPECT_EQ(AsText(big), "-9007199254740992");
}

TEST_F(JsConversionsTest, FormatNumberRefusesSmallBuffersAndWritesNegativeZero) {
    char buffer[64];
    // A size of 9 is refused although "1" with its terminator would fit, so callers must offer
    // more room than the text itself needs.
    EXPECT_EQ(JS_FormatNumber(buffer, 1.0, 9), nullptr);
    // The formatter keeps the sign of negative zero, whereas converting the same value to a string
    // gives "0", as the table in NumberToText shows.
    char* end = JS_FormatNumber(buffer, -0.0, sizeof buffer);
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(buffer, "-0");
    // The returned pointer stands on the terminator, so end minus buffer is the length of the
    // text.
    EXPECT_EQ(end, buffer + 2);
    // Digits that would pass the end of the buffer are refused rather than written.
    EXPECT_EQ(JS_FormatNumber(buffer, 1.5e21, 12), nullptr);
    EXPECT_EQ(JS_FormatDigits(buffer, 6, "12", 2, 1), nullptr);
}

TEST_F(JsConversionsTest, ToStringOfOtherKinds) {
    ScriptValue undefined;
    EXPECT_EQ(AsText(undefined), "undefined");
    EXPECT_EQ(AsText(Null()), "null");
    EXPECT_EQ(AsText(Bool(true)), "true");
    EXPECT_EQ(AsText(Bool(false)), "false");
    EXPECT_EQ(AsText(Text("abc")), "abc");
    // An unset value has no script text, so the conversion gives a fixed placeholder and does not
    // fail.
    EXPECT_EQ(AsText(Unset()), "[[unknown]]");
}

TEST_F(JsConversionsTest, Int32AndUint32) {
    struct Case {
        double number;
        double as_int32;
        double as_uint32;
    };
    // The fraction is dropped toward zero and the rest wraps modulo 2^32. So -1.5 becomes -1,
    // which reads as 4294967295 unsigned, and 3 * 2^32 + 5 leaves 5. The signed result differs
    // from the unsigned one from 2^31 up: 2147483648 turns into -2147483648. NaN and infinity give
    // 0.
    const Case cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0},
        {4294967295.0, -1.0, 4294967295.0},
        {-1.5, -1.0, 4294967295.0},
        {-1.0, -1.0, 4294967295.0},
        {kJsConversionsNaN, 0.0, 0.0},
        {kJsConversionsInf, 0.0, 0.0},
        {4294967296.0 * 3 + 5, 5.0, 5.0},
        {1e19, 0.0, 0.0},  // at and above 2^63 the 64-bit step gives 0
        {-0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ScriptValue in(c.number);
        ScriptValue out;
        ASSERT_EQ(JS_ToInt32(&out, &in), 0);
        // Both conversions store their result as a real, which is why an unsigned 4294967295 can
        // be read from the same field.
        EXPECT_EQ(out.real, c.as_int32);
        ASSERT_EQ(JS_ToUint32(&out, &in), 0);
        EXPECT_EQ(out.real, c.as_uint32);
    }
    ScriptValue fraction(-2.7);
    // Truncates toward zero, where a floor would give -3. This function returns the number itself
    // and no status.
    EXPECT_EQ(JS_ToInteger(&fraction), -2.0);
    ScriptValue nan(kJsConversionsNaN);
    EXPECT_EQ(JS_ToInteger(&nan), 0.0);
}

TEST_F(JsConversionsTest, ToBoolean) {
    ScriptValue int64;
    int64.i64 = -1;
    int64.kind = VALUE_INT64;
    struct Case {
        ScriptValue value;
        bool expected;
    };
    // A text is false only when it is empty, so "0" is true although its number is 0. Numbers are
    // false for 0, -0 and NaN.
    const Case cases[] = {
        {Text("0"), true},
        {Text(""), false},
        {int64, true},
        {ScriptValue(0.0), false},
        {ScriptValue(-0.0), false},
        {ScriptValue(kJsConversionsNaN), false},
        {Int32(0), false},
        {Null(), false},
        {ScriptValue(), false},
        {Bool(false), false},
        {ScriptValue(2.0), true},
    };
    for (const Case& c : cases) EXPECT_EQ(JS_ToBoolean(&c.value), c.expected) << AsText(c.value);
    // A value of bool kind that holds NaN is true, while a real NaN in the table above is false:
    // the kind decides how the number is tested.
    ScriptValue nan_flag;
    nan_flag.real = kJsConversionsNaN;
    nan_flag.kind = VALUE_BOOL;
    EXPECT_TRUE(JS_ToBoolean(&nan_flag));
    const ScriptValue unset = Unset();
    EXPECT_FALSE(JS_ToBoolean(&unset));
    // A count of exactly one also shows that none of the table rows above logged an error.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("unhandled type (16777215) for JS_ToBoolean"), std::string::npos);
}

// Methods for the primitive-value cases; each records its name.
std::string g_calls;
// Each name is added with a trailing blank, so a sequence of calls reads as "object toString " in
// the table below.
void ValueOfFive(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_calls += "valueOf ";
    result = 5.0;
}
void ToStringText(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    g_calls += "toString ";
    result = "text";
}
// Gives back the object it was called on, which is not a primitive, so the conversion has to go on
// to the other method.
void ReturnsObject(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    g_calls += "object ";
    JS_SetObject(&result, js_this(self));
}
// Leaves the result alone and raises an error, which the conversion must report as status 2.
void Throws(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    g_calls += "throws ";
    JS_ThrowTypeError("from valueOf");
}

TEST_F(JsConversionsTest, PrimitiveOfObjects) {
    struct Case {
        const char* name;
        TRoutine value_of;
        TRoutine to_string;
        const char* class_name;
        uint32_t hint;
        int status;
        std::string result;
        std::string calls;
    };
    // The hint picks the method tried first: toString for a string, valueOf for a number. Without
    // a hint valueOf goes first, except for the class "Date", which starts with toString. When the
    // first method is absent or returns an object, the other is tried; if that fails too, the
    // status is 1.
    const Case cases[] = {
        {"number hint", ValueOfFive, ToStringText, "Object", VALUE_REAL, 0, "5", "valueOf "},
        {"string hint", ValueOfFive, ToStringText, "Object", VALUE_STRING, 0, "text", "toString "},
        {"no hint", ValueOfFive, ToStringText, "Object", VALUE_UNDEFINED, 0, "5", "valueOf "},
        {"date without hint", ValueOfFive, ToStringText, "Date", VALUE_UNDEFINED, 0, "text", "toString "},
        {"valueOf gives object", ReturnsObject, ToStringText, "Object", VALUE_REAL, 0, "text",
         "object toString "},
        {"only toString", nullptr, ToStringText, "Object", VALUE_REAL, 0, "text", "toString "},
        {"neither primitive", ReturnsObject, ReturnsObject, "Object", VALUE_REAL, 1, "", "object object "},
        {"no methods", nullptr, nullptr, "Object", VALUE_REAL, 1, "", ""},
        {"valueOf throws", Throws, ToStringText, "Object", VALUE_REAL, 2, "", "throws "},
    };
    JSExecutionContext context;
    JSFrame base;
    // The context must be entered before the hook is set, as several rows raise script errors.
    JS_ContextEnter(&context, &base);
    ScriptValue unused;
    ScriptValue offsets[2] = {ScriptValue(10.0), ScriptValue(-1.0)};
    JS_TryHook(unused, nullptr, nullptr, 2, offsets);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        // Clears whatever the row before threw, so that no error carries over into this
        // conversion.
        JS_ExceptionReset();
        VQObjectBase* object = NewObject();
        // The class name alone selects the Date rule, so a plain object renamed "Date" is enough
        // here.
        object->set_class_name(c.class_name);
        // A null routine means the property is not defined at all, which is how the rows with
        // missing methods are made.
        if (c.value_of) Define(object, "valueOf", ObjectValue(NewFunction(c.value_of)), 6);
        if (c.to_string) Define(object, "toString", ObjectValue(NewFunction(c.to_string)), 6);
        ScriptValue out;
        const ScriptValue in = ObjectValue(object);
        EXPECT_EQ(F_JS_ToPrimitive(&out, &in, c.hint), c.status);
        if (c.status == 0) {
            EXPECT_EQ(AsText(out), c.result);
        }
        // Checked for failing rows too: "throws " on its own shows that toString is not tried once
        // valueOf has thrown.
        EXPECT_EQ(g_calls, c.calls);
    }
    JS_ContextLeave(&context);
    // Failed conversions are reported by status and script exception, so the error log must stay
    // empty.
    EXPECT_TRUE(errors().empty());
}

TEST_F(JsConversionsTest, ConversionsOfObjectsPassStatusUp) {
    VQObjectBase* object = NewObject();
    Define(object, "valueOf", ObjectValue(NewFunction(ValueOfFive)), 6);
    Define(object, "toString", ObjectValue(NewFunction(ToStringText)), 6);
    const ScriptValue in = ObjectValue(object);
    ScriptValue out;
    ASSERT_EQ(JS_ToNumber(&out, &in), 0);
    // The same object gives 5 as a number and "text" as a string, because each conversion passes
    // its own hint and so starts with a different method.
    EXPECT_EQ(out.real, 5.0);
    EXPECT_EQ(AsText(in), "text");
    VQObjectBase* bare = NewObject();
    const ScriptValue bare_value = ObjectValue(bare);
    // Set to a known number to show that a failing conversion leaves the result untouched.
    out = 1.0;
    EXPECT_EQ(JS_ToNumber(&out, &bare_value), 1);
    EXPECT_EQ(out.real, 1.0);
    EXPECT_EQ(JS_ToInt32(&out, &bare_value), 1);
    // When the conversion fails, the fixture's AsText returns the status in words, so a failure
    // cannot be mistaken for an empty text.
    EXPECT_EQ(AsText(bare_value), "status 1");
}

TEST_F(JsConversionsTest, ToObjectWrapsPrimitives) {
    ScriptValue out;
    ScriptValue number(2.5);
    ASSERT_EQ(F_JS_ToObject(&out, &number), 0);
    ASSERT_TRUE(JS_IsObjectValue(&out));
    EXPECT_STREQ(out.object->class_name(), "Number");
    ScriptValue primitive;
    // The wrapped value is kept on the new object under this internal property name, where the
    // Date tests also find their time.
    JS_GetOwnProperty(out.object, &primitive, "[[PrimitiveValue]]");
    EXPECT_EQ(primitive.real, 2.5);
    ScriptValue text = Text("s");
    ASSERT_EQ(F_JS_ToObject(&out, &text), 0);
    EXPECT_STREQ(out.object->class_name(), "String");
    ScriptValue flag = Bool(true);
    ASSERT_EQ(F_JS_ToObject(&out, &flag), 0);
    EXPECT_STREQ(out.object->class_name(), "Boolean");
    ScriptValue undefined;
    // Undefined and null have no wrapper object, so the conversion fails with status 1.
    EXPECT_EQ(F_JS_ToObject(&out, &undefined), 1);
    ScriptValue null = Null();
    EXPECT_EQ(F_JS_ToObject(&out, &null), 1);
    // The variant without wrapping refuses the very number that F_JS_ToObject turned into a Number
    // object above.
    EXPECT_EQ(JS_ToObjectNoWrap(&out, &number), 1);
}

TEST_F(JsConversionsTest, RadixDigits) {
    char buffer[1280];
    // The return value counts the digits without the terminator, so 255 in radix 16 gives 2 for
    // "ff".
    EXPECT_EQ(JS_IntegerDigits(255, 16, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "ff");
    EXPECT_EQ(JS_IntegerDigits(0, 2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "0");
    EXPECT_EQ(JS_IntegerDigits(35, 36, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "z");
    // The largest double lies just below 2^1024 and so takes 1024 binary digits, which is why the
    // buffer has to be this large.
    EXPECT_EQ(JS_IntegerDigits(1.7976931348623157e308, 2, buffer, sizeof buffer), 1024);
    EXPECT_EQ(JS_IntegerDigits(1024, 2, buffer, 5), -1);  // 11 digits do not fit: nothing written past 5
    EXPECT_EQ(JS_FractionDigits(0.5, 2, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "1");
    // 0.75 * 16 is exactly 12, so one digit, "c", ends the fraction.
    EXPECT_EQ(JS_FractionDigits(0.75, 16, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "c");
    // 0.5 in radix 3 never ends: the digits stop at the buffer.
    char small[16];
    // Sixteen bytes hold 15 digits and the terminator. Unlike the integer digits, which return -1
    // when they do not fit, a fraction is cut short.
    EXPECT_EQ(JS_FractionDigits(0.5, 3, small, sizeof small), 15);
    EXPECT_EQ(std::strlen(small), 15u);
    // Letters count from 10 in either case, so Z is 35. A digit must be below the radix, hence 'a'
    // with its value of 10 is no digit in radix 10.
    EXPECT_EQ(JS_DigitValue('Z', 36), 35);
    EXPECT_EQ(JS_DigitValue('a', 10), -1);
    EXPECT_TRUE(JS_IsRadixDigit('F', 16));
}

TEST_F(JsConversionsTest, WhiteSpaceAndCodeUnits) {
    for (int32_t space : {0x20, 0x09, 0x0A, 0x0D, 0x0B, 0xA0, 0x0C, 0x2028, 0x2029, 0x3000, 0xFEFF})
        EXPECT_TRUE(JS_IsWhiteSpace(space)) << space;
    for (int32_t other : {0x41, 0x85, 0xE9, 0x4E00}) EXPECT_FALSE(JS_IsWhiteSpace(other)) << other;
    // Indexes count UTF-16 units, not bytes: the two-byte \xC3\xA9 is one unit and the four-byte
    // character after it is the pair 0xD83D, 0xDE00. So 'z' is at index 4 although it is byte 7.
    // Indexes past the end and below zero give 0.
    const ScriptValue text = Text("a\xC3\xA9\xF0\x9F\x98\x80z");
    const uint16_t expected[] = {'a', 0xE9, 0xD83D, 0xDE00, 'z', 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(JS_StringCodeUnitAt(&text, i), expected[i]) << i;
    EXPECT_EQ(JS_StringCodeUnitAt(&text, -1), 0);
}

TEST_F(JsConversionsTest, IsNaNAndIsFinite) {
    ScriptValue result;
    ScriptValue args[1] = {Text("x")};
    // The argument is converted to a number first, so a text that is no number counts as NaN. The
    // bool answer is held as 1.0 or 0.0 in the real field.
    JS_isNaN(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.kind_of(), VALUE_BOOL);
    EXPECT_EQ(result.real, 1.0);
    JS_isNaN(result, nullptr, nullptr, 0, nullptr);  // a missing argument is undefined
    EXPECT_EQ(result.real, 1.0);
    args[0] = "12";
    JS_isFinite(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.real, 1.0);
    args[0] = "Infinity";
    JS_isFinite(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.real, 0.0);
}

TEST_F(JsConversionsTest, BuiltInArgumentsReadTextsAndObjectsThroughTheConversion) {
    VQObjectBase* object = NewObject();
    Define(object, "valueOf", ObjectValue(NewFunction(ValueOfFive)), 6);
    ScriptValue args[] = {Text("0x1A"), Text("0xFFFFFFFF"), Text(" 12 "), ObjectValue(object),
                          ObjectValue(NewObject())};
    // The getters follow the same text rules as JS_TextToNumber, including hex that wraps to a
    // negative number, and an object is read through its valueOf.
    EXPECT_EQ(arg_real(args, 0), 26.0);
    EXPECT_EQ(arg_real(args, 1), -1.0);
    EXPECT_EQ(arg_int32(args, 2), 12);
    EXPECT_EQ(arg_real(args, 3), 5.0);
    EXPECT_EQ(arg_real(args, 4), 0.0);  // no primitive value: the number stays 0
}

}  // namespace
