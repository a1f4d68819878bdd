/*
 * Checks the type tests, conversions and array builtins by calling their routines with ScriptValue
 * arguments and comparing results and error texts. Most arrays come from make_array, which itself
 * goes through F_array_create and F_array_set, so a fault in either of those shows up in many
 * tests at once. Errors pile up in order during a test, which is why some tests check that the
 * list is empty before provoking one.
 */
#include "engine/function/function_type.h"

#include <gtest/gtest.h>

#include "tests/engine/function/builtin_call.h"

namespace {

class TypeTest : public ErrorCaptureTest {
protected:
    // Creates an array of the final length, then stores the items by index: {1, 2} becomes
    // create(2), set(0, 1), set(1, 2). An empty list skips the loop and gives an array of length
    // 0.
    static ScriptValue make_array(std::initializer_list<double> items) {
        ScriptValue a = call_builtin(F_array_create, {double(items.size())});
        int i = 0;
        for (double x : items) call_builtin(F_array_set, {a, double(i++), x});
        return a;
    }
};

TEST_F(TypeTest, KindTestsUseTheWholeKindWord) {
    ScriptValue handle(3.0);
    // Adds a mark bit beside the real kind. F_is_real compares the whole word and says no, while
    // F_typeof disregards the mark and still answers "number".
    handle.kind = VALUE_REAL | VALUE_MARK_MAP;
    EXPECT_EQ(call_real(F_is_real, {handle}), 0.0);
    EXPECT_EQ(call_text(F_typeof, {handle}), "number");
    EXPECT_EQ(call_real(F_is_real, {1.0}), 1.0);
    EXPECT_EQ(call_real(F_is_string, {"x"}), 1.0);
    EXPECT_EQ(call_real(F_is_undefined, {ScriptValue()}), 1.0);
    EXPECT_EQ(call_real(F_is_array, {make_array({1})}), 1.0);
    // A C++ number would arrive as a real, so the comparison of two empty arrays serves as the
    // source of a genuine bool value.
    ScriptValue b = call_builtin(F_array_equals, {make_array({}), make_array({})});
    EXPECT_EQ(call_real(F_is_bool, {b}), 1.0);
    EXPECT_EQ(call_text(F_typeof, {b}), "bool");
    EXPECT_EQ(call_real(F_is_int64, {call_builtin(F_int64, {5.0})}), 1.0);
    EXPECT_EQ(call_real(F_is_ptr, {call_builtin(F_ptr, {5.0})}), 1.0);
}

TEST_F(TypeTest, Conversions) {
    EXPECT_EQ(call_text(F_string, {5.0}), "5");
    // A value with a fraction is printed with two decimals, whole values with none.
    EXPECT_EQ(call_text(F_string, {0.5}), "0.50");
    EXPECT_EQ(call_text(F_string, {-3.0}), "-3");
    EXPECT_EQ(call_real(F_real, {" 12.5"}), 12.5);
    // The conversion cuts toward zero; rounding down would give -8.
    EXPECT_EQ(call_builtin(F_int64, {-7.9}).i64, -7);
}

TEST_F(TypeTest, Lengths) {
    ScriptValue a = make_array({1, 2, 3});
    EXPECT_EQ(call_real(F_array_length_1d, {a}), 3.0);
    // The array has the single row 0, so asking for row -1 gives length 0 instead of touching
    // memory outside the rows.
    EXPECT_EQ(call_real(F_array_length_2d, {a, -1.0}), 0.0);
    EXPECT_EQ(call_real(F_array_length_2d, {a, 0.0}), 3.0);
    EXPECT_EQ(call_real(F_array_height_2d, {a}), 1.0);
    EXPECT_EQ(call_real(F_array_height_2d, {a, 1.0}), 0.0);
    EXPECT_EQ(call_real(F_array_length_1d, {4.0}), 0.0);
    // A fill value does not make a zero-length array grow.
    EXPECT_EQ(call_real(F_array_length_1d, {call_builtin(F_array_create, {0.0, 7.0})}), 0.0);
}

TEST_F(TypeTest, CreateSetGet) {
    ScriptValue a = call_builtin(F_array_create, {3.0});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call_real(F_array_get, {a, double(i)}), 0.0);
    ScriptValue filled = call_builtin(F_array_create, {2.0, "v"});
    EXPECT_EQ(call_text(F_array_get, {filled, 1.0}), "v");
    // Writes reach every holder of the shared array.
    ScriptValue alias = a;
    call_builtin(F_array_set, {a, 1.0, 9.0});
    EXPECT_EQ(call_real(F_array_get, {alias, 1.0}), 9.0);
    // The pre form answers the value just written, the post form the one it replaced: element 2
    // goes from 0 to 4 and pre gives 4, then from 4 to 5 and post gives 4.
    EXPECT_EQ(call_real(F_array_set_pre, {a, 2.0, 4.0}), 4.0);
    EXPECT_EQ(call_real(F_array_set_post, {a, 2.0, 5.0}), 4.0);
    EXPECT_EQ(call_real(F_array_get, {a, 2.0}), 5.0);
    // Writing to row 1 of a one-row array adds the row, so the height becomes 2.
    call_builtin(F_array_set_2D, {a, 1.0, 2.0, 8.0});
    EXPECT_EQ(call_real(F_array_get_2D, {a, 1.0, 2.0}), 8.0);
    EXPECT_EQ(call_real(F_array_height_2d, {a}), 2.0);
    EXPECT_EQ(call_real(F_array_set_2D_post, {a, 1.0, 2.0, 3.0}), 8.0);
    EXPECT_EQ(call_real(F_array_set_2D_pre, {a, 1.0, 2.0, 6.0}), 6.0);
    EXPECT_EQ(call_builtin(F_array_get, {5.0, 0.0}).kind_of(), uint32_t(VALUE_UNDEFINED));
    EXPECT_TRUE(errors().empty());
}

TEST_F(TypeTest, OutOfRangeReads) {
    ScriptValue a = make_array({1, 2});
    // The 2D getter answers 0 without an error when the row is missing, unlike F_array_get below,
    // which reports a bad index.
    EXPECT_EQ(call_real(F_array_get_2D, {a, 5.0, 0.0}), 0.0);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(call_real(F_array_get, {a, 1.0}), 2.0);
    EXPECT_TRUE(errors().empty());
    call_builtin(F_array_get, {a, 7.0});
    ASSERT_EQ(errors().size(), 1u);
    // The message pairs row and index with the row count and row length: index 7 in row 0, against
    // 1 row of 2 elements.
    EXPECT_EQ(errors()[0], "array_get :: Index [0,7] out of range [1,2]");
}

TEST_F(TypeTest, SetterChecks) {
    // Each of the ten calls must raise exactly one error, and the expected list follows the order
    // of the calls, so a new call needs its text at the matching place.
    call_builtin(F_array_set, {4.0, 0.0, 1.0});
    call_builtin(F_array_set, {make_array({1}), 0.0});
    call_builtin(F_array_set_2D, {4.0, 0.0, 0.0, 1.0});
    call_builtin(F_array_set_2D, {make_array({1}), 0.0, 0.0});
    call_builtin(F_array_equals, {make_array({1})});
    call_builtin(F_array_equals, {1.0, make_array({1})});
    call_builtin(F_array_equals, {make_array({1}), 1.0});
    call_builtin(F_array_copy, {make_array({1})});
    // The arguments are destination, destination index, source, source index and length, so
    // argument 0 is the destination and argument 2 the source.
    call_builtin(F_array_copy, {1.0, 0.0, make_array({1}), 0.0, 1.0});
    call_builtin(F_array_copy, {make_array({1}), 0.0, 1.0, 0.0, 1.0});
    const std::vector<std::string> expected = {
        "array_set :: argument 0 is not an array",    "array_set :: takes 3 arguments",
        "array_set_2d :: argument 0 is not an array", "array_set_2d :: takes 4 arguments",
        "array_equals :: takes 2 arguments",          "array_equals :: argument 0 is not an array",
        "array_equals :: argument 1 is not an array", "array_copy :: takes 5 arguments",
        "array_copy :: argument 0 is not an array",   "array_copy :: argument 2 is not an array"};
    EXPECT_EQ(errors(), expected);
}

TEST_F(TypeTest, Equals) {
    EXPECT_TRUE(call_builtin(F_array_equals, {make_array({1, 2}), make_array({1, 2})}).real != 0);
    EXPECT_FALSE(call_builtin(F_array_equals, {make_array({1, 2}), make_array({1, 3})}).real != 0);
    EXPECT_FALSE(call_builtin(F_array_equals, {make_array({1, 2}), make_array({1})}).real != 0);
    EXPECT_TRUE(call_builtin(F_array_equals, {make_array({}), make_array({})}).real != 0);
}

TEST_F(TypeTest, CopyOntoItselfShifted) {
    ScriptValue a = make_array({1, 2, 3, 4});
    // The ranges overlap: elements 0 to 3 go to 1 to 4. A plain ascending copy in place would
    // reread its own writes and spread the first 1 over the whole array. The destination also
    // grows from 4 to 5 elements.
    call_builtin(F_array_copy, {a, 1.0, a, 0.0, 4.0});
    const double expected[] = {1, 1, 2, 3, 4};
    EXPECT_EQ(call_real(F_array_length_1d, {a}), 5.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(call_real(F_array_get, {a, double(i)}), expected[i]) << i;
    // Missing source elements leave the destination alone.
    ScriptValue b = make_array({7, 7, 7});
    // Three elements are asked for but the source has one, so only index 0 changes.
    call_builtin(F_array_copy, {b, 0.0, make_array({5}), 0.0, 3.0});
    EXPECT_EQ(call_real(F_array_get, {b, 0.0}), 5.0);
    EXPECT_EQ(call_real(F_array_get, {b, 2.0}), 7.0);
}

}  // namespace
