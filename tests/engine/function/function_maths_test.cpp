/*
 * Checks the maths and random built-ins for exact results, including ties, out-of-range input and
 * empty argument lists. Calls go through the script interface or the direct float forms, and
 * reported errors are compared with the result value. The random tests work on one global
 * generator, which they reseed to replay its draws. A last test checks the order and flags of the
 * registered group.
 */
#include "engine/function/function_maths.h"
#include "engine/code/builtin_registrar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/hot_counters.h"
#include "engine/base/random_generator.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/function_table.h"
#include "engine/interpreter/calls.h"
#include "engine/script_object/js_conversions.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class MathsTest : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        argument_conversion_install();
    }
};

const double kFunctionNaN = std::numeric_limits<double>::quiet_NaN();

// A half goes to the even neighbour: 2.5 gives 2 while 3.5 gives 4. Values beyond the 32-bit range
// give the lowest 32-bit integer whatever their sign, so 1e10 turns negative.
TEST_F(MathsTest, RoundingHalvesToEven) {
    const struct {
        double x, expected;
    } cases[] = {{0.5, 0},
                 {1.5, 2},
                 {2.5, 2},
                 {3.5, 4},
                 {-0.5, 0},
                 {-1.5, -2},
                 {2.4999, 2},
                 {-2.6, -3},
                 {1e10, -2147483648.0},
                 {-1e10, -2147483648.0}};
    for (const auto& c : cases) EXPECT_EQ(call_real(F_round, {c.x}), c.expected) << c.x;
}

TEST_F(MathsTest, ElementaryRules) {
    // Not-a-number counts as negative here and not as zero.
    EXPECT_EQ(call_real(F_sign, {kFunctionNaN}), -1.0);
    EXPECT_EQ(call_real(F_sign, {-3.0}), -1.0);
    EXPECT_EQ(call_real(F_sign, {0.0}), 0.0);
    EXPECT_EQ(call_real(F_sign, {7.0}), 1.0);
    // The fraction keeps the sign of its input.
    EXPECT_EQ(call_real(F_frac, {-1.5}), -0.5);
    EXPECT_EQ(call_real(F_sqr, {-3.0}), 9.0);
    EXPECT_DOUBLE_EQ(call_real(F_log2, {8.0}), 3.0);
    // The base comes first: 10 to the power of 3 is 1000.
    EXPECT_DOUBLE_EQ(call_real(F_logn, {10.0, 1000.0}), 3.0);
    EXPECT_EQ(call_real(F_power, {2.0, 10.0}), 1024.0);
    EXPECT_EQ(call_real(F_clamp, {5.0, 0.0, 3.0}), 3.0);
    EXPECT_EQ(call_real(F_clamp, {-5.0, 0.0, 3.0}), 0.0);
    // A quarter of the way from 10 to 20: 10 + 10 * 0.25 = 12.5.
    EXPECT_EQ(call_real(F_lerp, {10.0, 20.0, 0.25}), 12.5);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MathsTest, SqrtOfNegativeReportsAndLeavesResultUnset) {
    ScriptValue r = call_builtin(F_sqrt, {-4.0});
    // The error doesn't come with a substitute number; the result stays undefined, and a caller
    // that reads on has no real to use.
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Cannot apply sqrt to negative number.");
    EXPECT_EQ(call_real(F_sqrt, {9.0}), 3.0);
}

TEST_F(MathsTest, TrigonometrySnapsSmallResults) {
    // A sine of about 0.000001 becomes exactly 0. The same snapping clears the tiny remainders at
    // 180 and 90 degrees, which is why plain equality works below.
    EXPECT_EQ(call_real(F_sin, {0.000001}), 0.0);
    EXPECT_EQ(call_real(F_dsin, {180.0}), 0.0);
    EXPECT_EQ(call_real(F_dcos, {90.0}), 0.0);
    EXPECT_EQ(call_real(F_dsin, {90.0}), 1.0);
    EXPECT_EQ(call_real(F_darctan2, {1.0, 1.0}), double(45.0f));
    EXPECT_EQ(call_real(F_darccos, {-1.0}), double(180.0f));
    EXPECT_TRUE(errors().empty());
}

TEST_F(MathsTest, InverseTrigonometryOutsideRange) {
    // Both functions report an error, but arcsin leaves its result undefined while arccos answers
    // 0. The degree versions report under the names without the d.
    ScriptValue r = call_builtin(F_arcsin, {1.5});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_UNDEFINED));
    r = call_builtin(F_arccos, {-1.5});
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real, 0.0);
    call_builtin(F_darcsin, {2.0});
    call_builtin(F_darccos, {2.0});
    ASSERT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[0], "Error in function arcsin().");
    EXPECT_EQ(errors()[1], "Error in function arccos().");
    EXPECT_EQ(errors()[2], "Error in function arcsin().");
    EXPECT_EQ(errors()[3], "Error in function arccos().");
    // The result passes through single precision. Half of pi loses digits there, so the expected
    // value must be narrowed the same way for the two to be equal.
    EXPECT_EQ(call_real(F_arcsin, {1.0}), double(float(std::asin(1.0))));
}

TEST_F(MathsTest, PointDirection) {
    const struct {
        // Angles run counter-clockwise while y grows downward, so a target below is at 270 and one
        // above at 90. Two equal points give 0.
        float x1, y1, x2, y2, expected;
    } cases[] = {{0, 0, 0, 5, 270},  {0, 0, 0, -5, 90}, {0, 0, 0, 0, 0},
                 {0, 0, -1, 0, 180}, {0, 0, 1, 1, 315}, {0, 0, 1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(point_direction_direct(c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        const float r = point_direction_direct(c.x1, c.y1, c.x2, c.y2);
        // The range includes 0 but not 360, so a full turn must come out as 0.
        EXPECT_TRUE(r >= 0 && r < 360);
    }
    EXPECT_EQ(call_real(F_point_direction, {0.0, 0.0, 0.0, 5.0}), 270.0);
}

TEST_F(MathsTest, LengthDirSnapsNearIntegers) {
    EXPECT_EQ(lengthdir_x_direct(10, 90), 0.0f);
    // Up is negative y, so a length of 10 at 90 degrees gives -10.
    EXPECT_EQ(lengthdir_y_direct(10, 90), -10.0f);
    EXPECT_EQ(lengthdir_x_direct(10, 180), -10.0f);
    EXPECT_EQ(lengthdir_y_direct(3, 270), 3.0f);
    // Far from a whole number nothing is snapped, and the single-precision error stays visible:
    // 0.49999997 and not 0.5.
    EXPECT_EQ(lengthdir_x_direct(1, 60), 0.49999997f);
    EXPECT_EQ(call_real(F_lengthdir_y, {10.0, 90.0}), -10.0);
}

TEST_F(MathsTest, DistancesAndDotProducts) {
    EXPECT_EQ(call_real(F_point_distance, {0.0, 0.0, 3.0, 4.0}), 5.0);
    EXPECT_EQ(call_real(F_point_distance_3d, {0.0, 0.0, 0.0, 2.0, 3.0, 6.0}), 7.0);
    EXPECT_EQ(call_real(F_dot_product, {1.0, 2.0, 3.0, 4.0}), 11.0);
    EXPECT_EQ(call_real(F_dot_product_3d, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}), 32.0);
    // Normalising divides by both lengths, so only the angle counts: 0 at a right angle, -1 for
    // opposite and 1 for equal directions.
    EXPECT_DOUBLE_EQ(call_real(F_dot_product_normalised, {2.0, 0.0, 0.0, 5.0}), 0.0);
    EXPECT_DOUBLE_EQ(call_real(F_dot_product_normalised, {2.0, 0.0, -3.0, 0.0}), -1.0);
    EXPECT_DOUBLE_EQ(call_real(F_dot_product_3d_normalised, {0.0, 0.0, 2.0, 0.0, 0.0, 9.0}), 1.0);
}

TEST_F(MathsTest, AngleDifference) {
    // 10 - 350 is -340, and a full turn added gives 20. The sign tells which way to turn, and a
    // half turn comes out as -180, not 180.
    EXPECT_EQ(call_real(F_angle_difference, {10.0, 350.0}), 20.0);
    EXPECT_EQ(call_real(F_angle_difference, {350.0, 10.0}), -20.0);
    EXPECT_EQ(call_real(F_angle_difference, {0.0, 180.0}), -180.0);
    EXPECT_EQ(call_real(F_angle_difference, {720.0, 0.0}), 0.0);
}

TEST_F(MathsTest, VariadicHelpers) {
    // The winning argument is returned in its own kind. The text 10 beats 9 by value, although as
    // text it would sort before it, and it comes back as a string.
    ScriptValue r = call_builtin(F_max, {ScriptValue("10"), 9.0});
    ASSERT_EQ(r.kind_of(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(value_get_text(&r), "10");
    std::vector<ScriptValue> twos = {2.0, ScriptValue("2")};
    r = call_builtin(F_min, twos);
    EXPECT_EQ(r.kind_of(), uint32_t(VALUE_REAL));  // the first of equal values wins
    EXPECT_EQ(call_real(F_min, {3.0, -1.0, 2.0}), -1.0);
    EXPECT_EQ(call_real(F_max, {}), 0.0);
    // With an even count the upper of the two middle values is taken, 3 here, not their average of
    // 2.5.
    EXPECT_EQ(call_real(F_median, {1.0, 2.0, 3.0, 4.0}), 3.0);
    EXPECT_EQ(call_real(F_median, {5.0, 1.0, 3.0}), 3.0);
    EXPECT_EQ(call_real(F_mean, {}), 0.0);
    EXPECT_EQ(call_real(F_mean, {1.0, 2.0, 6.0}), 3.0);
    EXPECT_EQ(call_real(F_choose, {}), 0.0);
}

TEST_F(MathsTest, Epsilon) {
    const double saved = g_hot.code.comparison_epsilon();
    // A request for 0 ends at the floor of 1e-11. After 1.0 and -0.5 the setting still reads
    // 1e-11, while 0.001 is accepted.
    call_builtin(F_math_set_epsilon, {0.0});
    EXPECT_EQ(call_real(F_math_get_epsilon, {}), 1e-11);
    call_builtin(F_math_set_epsilon, {1.0});
    EXPECT_EQ(g_hot.code.comparison_epsilon(), 1e-11);
    call_builtin(F_math_set_epsilon, {-0.5});
    EXPECT_EQ(g_hot.code.comparison_epsilon(), 1e-11);
    call_builtin(F_math_set_epsilon, {0.001});
    EXPECT_EQ(g_hot.code.comparison_epsilon(), 0.001);
    // The epsilon is global and shapes comparisons elsewhere, so the earlier value has to be put
    // back.
    code_set_comparison_epsilon(saved);
}

class RandomTest : public ErrorCaptureTest {
protected:
    // A fixed seed makes the range tests draw the same numbers in every run.
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        Random_Seed(12345);
    }
    void TearDown() override {
        Random_Seed(kRandomGameSeed);
        ErrorCaptureTest::TearDown();
    }
    // Tells how many generator draws the given code uses. It runs the code from seed 777, saves
    // the state, then reseeds and draws one at a time until the state is the same. No draw gives
    // 0, and -1 means no match within 100 checks. The argument is a plain function pointer, so the
    // lambdas passed in can't capture anything.
    static int index_after(void (*draws)()) {
        Random_Seed(777);
        const int start = Random_Index();
        (void)start;
        draws();
        // Count by replaying plain draws until the state matches.
        uint32_t snapshot[16];
        // Copied, because the reseeding below overwrites the live state.
        for (int i = 0; i < 16; ++i) snapshot[i] = Random_State()[i];
        const int index = Random_Index();
        Random_Seed(777);
        for (int n = 0; n < 100; ++n) {
            // Both the index and the 16 words have to agree, since a position that comes round
            // again would not prove the same number of draws.
            bool same = Random_Index() == index;
            for (int i = 0; same && i < 16; ++i) same = Random_State()[i] == snapshot[i];
            if (same) return n;
            Random_Next();
        }
        return -1;
    }
};

TEST_F(RandomTest, DrawCounts) {
    EXPECT_EQ(index_after([] { call_builtin(F_choose, {1.0, 2.0, 3.0}); }), 1);
    // The integer form takes two draws where choose and random take one. Changing such a count
    // would shift every later number a game gets from the same seed.
    EXPECT_EQ(index_after([] { call_builtin(F_irandom, {10.0}); }), 2);
    EXPECT_EQ(index_after([] { irandom_range_direct(1, 6); }), 2);
    EXPECT_EQ(index_after([] { random_direct(1.0); }), 1);
}

TEST_F(RandomTest, Int64BelowUsesLowWordFirst) {
    Random_Seed(99);
    const uint64_t d1 = Random_Next();
    const uint64_t d2 = Random_Next();
    // The first draw fills the low 32 bits and the second the high ones. The mask clears the sign
    // bit, so the remainder can't be negative; for a negative bound the remainder is negated
    // afterwards.
    const uint64_t v = ((d2 << 32) | d1) & 0x7FFFFFFFFFFFFFFFull;
    Random_Seed(99);
    EXPECT_EQ(random_int64_below(1000), int64_t(v % 1000));
    Random_Seed(99);
    EXPECT_EQ(random_int64_below(-1000), -int64_t(v % 1000));
}

TEST_F(RandomTest, Ranges) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(call_real(F_irandom, {0.0}), 0.0);
        // The integer forms include both ends, also for a negative bound, where -3 gives -3 to 0.
        // Bounds in the wrong order are accepted, as 7 and 3 show. The real forms leave out the
        // upper end.
        const double n = call_real(F_irandom, {-3.0});
        EXPECT_TRUE(n >= -3 && n <= 0 && n == std::floor(n)) << n;
        EXPECT_EQ(call_real(F_irandom_range, {5.0, 5.0}), 5.0);
        const double m = call_real(F_irandom_range, {7.0, 3.0});
        EXPECT_TRUE(m >= 3 && m <= 7) << m;
        const double r = call_real(F_random_range, {5.0, 2.0});
        EXPECT_TRUE(r >= 2 && r < 5) << r;
        const double x = call_real(F_random, {10.0});
        EXPECT_TRUE(x >= 0 && x < 10) << x;
        const int32_t d = irandom_range_direct(-2, 2);
        EXPECT_TRUE(d >= -2 && d <= 2);
        const int64_t e = irandom_direct(-4);
        EXPECT_TRUE(e >= -4 && e <= 0);
    }
}

TEST_F(RandomTest, FixedSeedIsReproducible) {
    std::vector<double> first;
    call_builtin(F_random_set_seed, {42.0});
    for (int i = 0; i < 20; ++i) first.push_back(call_real(F_irandom_range, {1.0, 100.0}));
    // Setting the same seed again restarts the sequence, so the 20 values must repeat in order.
    call_builtin(F_random_set_seed, {42.0});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(call_real(F_irandom_range, {1.0, 100.0}), first[size_t(i)]);
}

TEST_F(RandomTest, SeedReadsBackUnsigned) {
    call_builtin(F_random_set_seed, {-1.0});
    // The seed is kept as an unsigned 32-bit number, so -1 reads back as 4294967295, which is 2 to
    // the power of 32 less 1.
    EXPECT_EQ(call_real(F_random_get_seed, {}), 4294967295.0);
    call_builtin(F_random_set_seed, {123.0});
    EXPECT_EQ(call_real(F_random_get_seed, {}), 123.0);
    const double seed = call_real(F_randomize, {});
    // Randomize returns the seed it chose, which allows a run to be repeated later.
    EXPECT_EQ(call_real(F_random_get_seed, {}), seed);
}

TEST_F(RandomTest, ChooseCopiesKind) {
    // A single argument leaves only one possible pick, so the test doesn't depend on the seed.
    ScriptValue r = call_builtin(F_choose, {ScriptValue("only")});
    ASSERT_EQ(r.kind_of(), uint32_t(VALUE_STRING));
    EXPECT_STREQ(value_get_text(&r), "only");
}

}  // namespace

namespace {

TEST(MathRegistration, GroupOrderNamesAndFlags) {
    // The positions checked below count from an empty table, and the table is emptied again at the
    // end because it is global.
    Function_Free();
    register_math_functions({Function_Add});
    ASSERT_EQ(Function_Count(), 116);
    EXPECT_STREQ(Function_Entry(0)->name, "is_bool");
    EXPECT_STREQ(Function_Entry(115)->name, "angle_difference");
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("randomise", &index));
    // Both spellings lead to one routine.
    EXPECT_EQ(Function_Entry(index)->routine, F_randomize);
    ASSERT_TRUE(Function_Find("lerp", &index));
    EXPECT_EQ(Function_Entry(index)->flag, 1);
    ASSERT_TRUE(Function_Find("choose", &index));
    EXPECT_EQ(Function_Entry(index)->flag, 0);
    // The count -1 marks a function that takes any number of arguments.
    EXPECT_EQ(Function_Entry(index)->argument_count, -1);
    Function_Free();
}

}  // namespace
