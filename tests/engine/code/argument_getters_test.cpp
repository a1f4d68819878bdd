/*
 * Checks how the getters turn a script argument into a C++ number, bool or string. Each getter
 * takes the argument array and an index from 0, and converts by the kind of the value. A kind it
 * cannot use gives a fallback result and an error text, built from the global name of the running
 * builtin and the argument's place counted from 1. The conversion accepted for one getter may be
 * refused by another.
 */
#include "engine/code/argument_getters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/code/builtin_call.h"
#include "engine/code/code_state.h"
#include "engine/script_object/js_conversions.h"
#include "tests/engine/code/error_capture.h"

namespace {

// The builtin's name lives in global state and ends up in the messages, so TearDown clears it to
// keep it out of later tests.
class ArgumentGettersTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        argument_conversion_install();
        g_code.builtin_call.name = "draw_text";
    }
    void TearDown() override {
        g_code.builtin_call.name = nullptr;
        ErrorCaptureTest::TearDown();
    }
};

// An object or array made with the default payload has no record behind it, which is enough where
// only the kind matters.
ScriptValue argument_getters_with_kind(uint32_t kind, int64_t payload = 0) {
    ScriptValue v;
    v.i64 = payload;
    v.kind = kind;
    return v;
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(ArgumentGettersTest, NumbersByKind) {
    ScriptValue args[] = {ScriptValue(kInf),    ScriptValue(kNaN),
                          ScriptValue(-2.9),    ScriptValue(" 0x1F "),
                          ScriptValue("12abc"), argument_getters_with_kind(VALUE_INT64, (1LL << 32) + 7),
                          ScriptValue(1e10)};
    // An infinite number reads as 0.0 here, while the text "+Infinity" in the next test gives a
    // real infinity.
    EXPECT_EQ(arg_real(args, 0), 0.0);
    EXPECT_EQ(arg_int32(args, 1), 0);
    // Fractions are cut towards zero, so -2.9 gives -2. Spaces around a text are ignored and
    // hexadecimal is understood, so " 0x1F " gives 31.
    EXPECT_EQ(arg_int32(args, 2), -2);
    EXPECT_EQ(arg_int32(args, 3), 31);
    EXPECT_EQ(arg_real(args, 3), 31.0);
    EXPECT_TRUE(std::isnan(arg_real(args, 4)));  // not a number as a whole
    EXPECT_EQ(arg_int32(args, 4), 0);
    // Only the low 32 bits survive: 2^32 + 7 gives 7, and 1e10 below gives 10000000000 - 2 * 2^32
    // = 1410065408.
    EXPECT_EQ(arg_int32(args, 5), 7);
    EXPECT_EQ(arg_int64(args, 5), (1LL << 32) + 7);
    EXPECT_EQ(arg_uint32(args, 6), uint32_t(10000000000ULL));
    EXPECT_EQ(arg_float(args, 2), -2.9f);
    EXPECT_EQ(arg_number_or_pointer(args, 5), 7);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ArgumentGettersTest, InfinityTexts) {
    ScriptValue args[] = {ScriptValue("-Infinity"), ScriptValue("+Infinity"), ScriptValue("  "),
                          ScriptValue("1e3")};
    EXPECT_EQ(arg_real(args, 0), -kInf);
    EXPECT_EQ(arg_real(args, 1), kInf);
    EXPECT_EQ(arg_int32(args, 1), 0);
    EXPECT_EQ(arg_real(args, 2), 0.0);
    EXPECT_EQ(arg_int64(args, 3), 1000);
}

TEST_F(ArgumentGettersTest, Bool) {
    ScriptValue args[] = {ScriptValue(0.5), ScriptValue(0.51), argument_getters_with_kind(VALUE_BOOL),
                          argument_getters_with_kind(VALUE_INT32)};
    // For a plain number the limit is above 0.5, so 0.5 itself is false. A value of bool kind
    // skips that limit, and 0.25 counts as true.
    args[2].real = 0.25;
    args[3].i32 = 1;
    EXPECT_FALSE(arg_bool(args, 0));
    EXPECT_TRUE(arg_bool(args, 1));
    EXPECT_TRUE(arg_bool(args, 2));
    EXPECT_TRUE(arg_bool(args, 3));
}

TEST_F(ArgumentGettersTest, StringArgument) {
    ScriptValue args[] = {ScriptValue("text"), argument_getters_with_kind(VALUE_OBJECT), ScriptValue(1.0)};
    EXPECT_STREQ(arg_string(args, 0), "text");
    // An object without a record gives null silently, whereas the number below gives null and an
    // error.
    EXPECT_EQ(arg_string(args, 1), nullptr);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(arg_string(args, 2), nullptr);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "draw_text argument 3 incorrect type (number) expecting a String (VQGS)");
}

TEST_F(ArgumentGettersTest, WrongKindMessagesAndResults) {
    ScriptValue args[] = {argument_getters_with_kind(VALUE_UNDEFINED), ScriptValue("s"),
                          argument_getters_with_kind(VALUE_BOOL), argument_getters_with_kind(VALUE_ARRAY),
                          argument_getters_with_kind(VALUE_UNSET)};
    // The getters run while this table is built. A braced list is evaluated in order, so error k
    // belongs to row k and the rows cannot be moved into separate calls without keeping that
    // order.
    const struct {
        double result;
        double expected;
        const char* message;
    } cases[] = {
        {double(arg_number_or_pointer(args, 2)), -1,
         "draw_text argument 3 incorrect type (bool) expecting a Number or Pointer"},
        {double(arg_number_or_pointer(args, 1)), -1,
         "draw_text argument 2 incorrect type (string) expecting a Number or Pointer"},
        {double(arg_bool(args, 1)), 0,
         "draw_text argument 2 incorrect type (string) expecting a Number (VQGB)"},
        {double(arg_int32(args, 0)), 0,
         "draw_text argument 1 incorrect type (undefined) expecting a Number (VQGI32)"},
        {double(arg_uint32(args, 3)), 0,
         "draw_text argument 4 incorrect type (array) expecting a Number (VQGU32)"},
        {double(arg_int64(args, 0)), 0, "draw_text argument 1 incorrect type (undefined) expecting a Number"},
        {arg_real(args, 4), 0, "draw_text argument 5 incorrect type (unknown) expecting a Number (VQGR)"},
        {double(arg_float(args, 1)), 0,
         "draw_text argument 2 incorrect type (string) expecting a Number (VQGF)"},
    };
    // The counts must agree before the loop, which indexes the errors by row.
    ASSERT_EQ(errors().size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(cases[k].result, cases[k].expected) << k;
        EXPECT_EQ(errors()[k], cases[k].message);
    }
    // The array made by hand goes back to undefined before args is destroyed, so nothing that runs
    // then meets an array kind with no record.
    args[3].kind = VALUE_UNDEFINED;
}

}  // namespace
