/*
 * Checks arithmetic on script values at two levels: the value_ functions, which write to a result
 * pointer, and the C++ operators built for ScriptValue. Early tests fix the rules by hand, mainly
 * that the left operand's kind decides the result and that a failed operation reports an error and
 * hands back the left operand. Later tests use those functions, and the bytecode instructions, as
 * the reference for the C++ operators over a grid of operand kinds. Error texts are collected by
 * the fixture and compared word for word.
 */
#include "engine/code/value_operators.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/code/bytecode_format.h"
#include "engine/code/bytecode_operators.h"
#include "engine/code/value_conversions.h"
#include "tests/engine/code/error_capture.h"

namespace {

using ValueOperatorsTest = ErrorCaptureTest;

// The whole i64 is cleared before i32 is written, because expect_same_value compares integers by
// all 64 bits and stray upper bits would make equal numbers differ.
ScriptValue value_operators_i32(int32_t n) {
    ScriptValue v;
    v.kind = VALUE_INT32;
    v.i64 = 0;
    v.i32 = n;
    return v;
}
ScriptValue i64(int64_t n) {
    ScriptValue v;
    v.kind = VALUE_INT64;
    v.i64 = n;
    return v;
}
// A bool keeps its payload as a real, so it is built as one and then only its kind is changed.
ScriptValue boolean(double x) {
    ScriptValue v(x);
    v.kind = VALUE_BOOL;
    return v;
}
// A std::string cannot be made from a null pointer, so values without text get a visible
// placeholder. This also keeps a missing text apart from an empty one in failures.
std::string text(const ScriptValue& v) {
    return value_get_text(&v) != nullptr ? value_get_text(&v) : "<none>";
}
// The same kind word and payload (a text's characters, NaN as NaN).
void expect_same_value(const ScriptValue& got, const ScriptValue& want, const std::string& what) {
    EXPECT_EQ(got.kind, want.kind) << what;
    // kind_of() picks the payload field to compare, after the full kind words were compared above.
    // Two NaNs count as the same here, which == alone would deny, while 0.0 and -0.0 also pass as
    // equal.
    if (want.kind_of() == VALUE_STRING)
        EXPECT_EQ(text(got), text(want)) << what;
    else if (want.kind_of() == VALUE_REAL || want.kind_of() == VALUE_BOOL)
        EXPECT_TRUE(got.real == want.real || (std::isnan(got.real) && std::isnan(want.real)))
            << what << ": " << got.real << " against " << want.real;
    else
        EXPECT_EQ(got.i64, want.i64) << what;
}

TEST_F(ValueOperatorsTest, AddByLeftKind) {
    ScriptValue r;
    const ScriptValue u1, u2;
    value_add(&r, &u1, &u2);
    EXPECT_EQ(errors().back(), "invalid type for += lhs=undefined (type=5), rhs=undefined (type=5)");

    const ScriptValue ab("ab"), cd("cd"), one(1.0), two("2");
    value_add(&r, &ab, &cd);
    EXPECT_EQ(text(r), "abcd");
    // The sum goes to the result alone; the left text keeps its own characters.
    EXPECT_EQ(text(ab), "ab");
    // A real on the left turns the text on the right into a number: 1 + "2" is 3. The other way
    // round, below, is an error.
    value_add(&r, &one, &two);
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.real, 3.0);
    // Taking the count first shows that the failed addition reports once and not several times.
    const size_t before = errors().size();
    value_add(&r, &two, &one);
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_EQ(errors().back(), "invalid type for += lhs=2 (type=1), rhs=1 (type=0)");
    // After the error the result is the left operand, still as text.
    EXPECT_EQ(text(r), "2");
}

TEST_F(ValueOperatorsTest, ConcatenationWithMissingTexts) {
    const ScriptValue none(static_cast<const char*>(nullptr)), a("a");
    ScriptValue r;
    // A missing text adds nothing to the other one. When both are missing, the result is of text
    // kind but still has no characters, not an empty string.
    value_add(&r, &none, &a);
    EXPECT_EQ(text(r), "a");
    value_add(&r, &none, &none);
    EXPECT_EQ(r.kind, VALUE_STRING);
    EXPECT_EQ(value_get_text(&r), nullptr);
}

TEST_F(ValueOperatorsTest, InPlaceKeepsKindAndFlags) {
    ScriptValue b = boolean(1.0);
    b.flags = 0x2;
    const ScriptValue two(2.0);
    // Assignment in place changes the payload and nothing else. The bool is not brought back to 0
    // or 1: 1 + 2 leaves 3 in it.
    value_add_assign(&b, &two);
    EXPECT_EQ(b.kind, VALUE_BOOL);
    EXPECT_EQ(b.flags, 0x2u);
    EXPECT_EQ(b.real, 3.0);
    ScriptValue n = value_operators_i32(5);
    value_add_assign(&n, &two);
    EXPECT_EQ(n.kind, VALUE_INT32);
    EXPECT_EQ(n.i32, 7);
    ScriptValue s("x");
    // The in-place form reports under its own sign, *=, and leaves its target as it was.
    value_mul_assign(&s, &two);
    EXPECT_EQ(errors().back(), "invalid type for *= lhs=x (type=1), rhs=2 (type=0)");
    EXPECT_EQ(text(s), "x");
}

TEST_F(ValueOperatorsTest, MultiplyIntegers) {
    ScriptValue r;
    const ScriptValue three = value_operators_i32(3), four = value_operators_i32(4), half(2.5);
    value_mul(&r, &three, &four);
    EXPECT_EQ(r.kind, VALUE_INT32);
    EXPECT_EQ(r.i32, 12);
    // The product is made with the fraction and cut afterwards: 3 * 2.5 is 7.5, stored as 7.
    // Cutting 2.5 to 2 first would give 6.
    value_mul(&r, &three, &half);
    EXPECT_EQ(r.kind, VALUE_INT32);
    EXPECT_EQ(r.i32, 7);
    // 2^40 * 2 does not fit 32 bits, so this fails if the product passes through an int32.
    const ScriptValue big = i64(1LL << 40), two64 = i64(2);
    value_mul(&r, &big, &two64);
    EXPECT_EQ(r.kind, VALUE_INT64);
    EXPECT_EQ(r.i64, 1LL << 41);
    value_mul_int(&r, &three, -2);
    EXPECT_EQ(r.i32, -6);
    // 3 * 1.9 is 5.7, cut to 5.
    value_mul_real(&r, &three, 1.9);
    EXPECT_EQ(r.i32, 5);
}

TEST_F(ValueOperatorsTest, Division) {
    ScriptValue r;
    const ScriptValue seven = value_operators_i32(7), two = value_operators_i32(2),
                      zero = value_operators_i32(0);
    value_div(&r, &seven, &two);
    EXPECT_EQ(r.kind, VALUE_INT32);
    EXPECT_EQ(r.i32, 3);
    // Integers have no infinity to return, so a zero divisor is reported and the result is the
    // left operand, 7.
    value_div(&r, &seven, &zero);
    EXPECT_EQ(errors().back(), "DoDiv :: Divide by zero");
    EXPECT_EQ(r.i32, 7);
    const ScriptValue one(1.0), rzero(0.0);
    const size_t before = errors().size();
    // Reals follow IEEE arithmetic instead: 1 / 0 is infinity and no error is added.
    value_div(&r, &one, &rzero);
    EXPECT_TRUE(std::isinf(r.real));
    EXPECT_EQ(errors().size(), before);
    const ScriptValue minus7 = value_operators_i32(-7);
    // Unlike multiplication, division cuts the right side first: 2.9 becomes 2, and -7 / 2 is
    // -3.5, cut toward zero to -3. Dividing by 2.9 itself would give -2.
    value_div_real(&r, &minus7, 2.9);
    EXPECT_EQ(r.i32, -3);
    value_div_real(&r, &minus7, 0.5);  // divisor truncates to 0
    EXPECT_EQ(errors().back(), "DoDiv :: Divide by zero");
    const ScriptValue s("s");
    // The plain double is described in the message as a value of type 0, just as if a ScriptValue
    // had been passed.
    value_div_real(&r, &s, 2.0);
    EXPECT_EQ(errors().back(), "invalid type for /= lhs=s (type=1), rhs=2 (type=0)");
}

TEST_F(ValueOperatorsTest, OverflowingQuotientWrapsInsteadOfTrapping) {
    ScriptValue r;
    const ScriptValue min32 = value_operators_i32(INT32_MIN), minus1 = value_operators_i32(-1);
    // The true quotient, 2147483648, is one more than an int32 can hold. In C++ that division is
    // undefined and on x86 it traps, so the expected answer is the left operand again. The int64
    // pair below is the same case in 64 bits.
    value_div(&r, &min32, &minus1);
    EXPECT_EQ(r.i32, INT32_MIN);
    const ScriptValue min64 = i64(INT64_MIN), minus1_64 = i64(-1);
    value_div(&r, &min64, &minus1_64);
    EXPECT_EQ(r.i64, INT64_MIN);
}

TEST_F(ValueOperatorsTest, PlainNumberOnTheRight) {
    ScriptValue r;
    const ScriptValue s("s"), n = value_operators_i32(10), big = i64(-3), real(1.5), undef;
    // Adding a plain number to text has an error message of its own, without the usual lhs and rhs
    // description.
    value_add_int(&r, &s, 1);
    EXPECT_EQ(errors().back(), "unable to add a number to string");
    EXPECT_EQ(text(r), "s");
    value_add_int(&r, &n, 5);
    EXPECT_EQ(r.kind, VALUE_INT32);
    EXPECT_EQ(r.i32, 15);
    value_add_int(&r, &big, -2);
    EXPECT_EQ(r.i64, -5);
    value_add_float(&r, &real, 0.25f);
    EXPECT_EQ(r.real, 1.75);
    // The fraction is lost because the result stays an int32: 10 + 2.9 gives 12.
    value_add_real(&r, &n, 2.9);
    EXPECT_EQ(r.i32, 12);
    // Undefined plus a number is checked just for staying undefined, whereas the subtraction below
    // is checked for its error.
    value_add_real(&r, &undef, 1.0);
    EXPECT_EQ(r.kind, VALUE_UNDEFINED);
    value_sub_int(&r, &undef, 1);
    EXPECT_EQ(errors().back(), "invalid type for -= lhs=undefined (type=5), rhs=1 (type=0)");
    value_sub_int(&r, &n, 3);
    EXPECT_EQ(r.i32, 7);
}

TEST_F(ValueOperatorsTest, MarkedRealsAddLikeReals) {
    ScriptValue marked(4.0);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    ScriptValue r;
    // The mark sits in the kind word next to VALUE_REAL, so comparing the whole word with
    // VALUE_REAL would not recognise this operand. The result carries the mark on.
    value_add_int(&r, &marked, 1);
    EXPECT_EQ(r.real, 5.0);
    EXPECT_EQ(r.kind, VALUE_REAL | VALUE_MARK_LIST);
    value_add_real(&r, &marked, 0.5);
    EXPECT_EQ(r.real, 4.5);
    value_add_float(&r, &marked, 2.0f);
    EXPECT_EQ(r.real, 6.0);
}

TEST_F(ValueOperatorsTest, PlainNumberOnTheLeft) {
    ScriptValue r;
    const ScriptValue three("3"), two(2.0), n = value_operators_i32(4);
    // With a plain number on the left the right operand is converted to a number and the result is
    // a real, so the text "3" works here: 10 - 3 is 7.
    int_sub_value(&r, 10, &three);
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.real, 7.0);
    // The result does not take the int32 kind of the right operand, or 4.5 would have been cut to
    // 4.
    real_add_value(&r, 0.5, &n);
    EXPECT_EQ(r.real, 4.5);
    int_add_value(&r, 1, &two);
    EXPECT_EQ(r.real, 3.0);
    float_add_value(&r, 0.5f, &two);
    EXPECT_EQ(r.real, 2.5);
    real_sub_value(&r, 1.0, &two);
    EXPECT_EQ(r.real, -1.0);
    real_mul_value(&r, 3.0, &two);
    EXPECT_EQ(r.real, 6.0);
    int_mul_value(&r, 3, &n);
    EXPECT_EQ(r.real, 12.0);
    // One divided by int32 4 is 0.25, so no integer division takes place.
    real_div_value(&r, 1.0, &n);
    EXPECT_EQ(r.real, 0.25);
}

TEST_F(ValueOperatorsTest, PostIncrement) {
    ScriptValue v = i64(41), r;
    // The second argument receives the value from before the step, the first one is raised.
    value_post_increment(&v, &r);
    EXPECT_EQ(r.kind, VALUE_INT64);
    EXPECT_EQ(r.i64, 41);
    EXPECT_EQ(v.i64, 42);
    ScriptValue s("a");
    // There is no right operand, so the message names the same text on both sides.
    value_post_increment(&s, &r);
    EXPECT_EQ(errors().back(), "invalid type for ++ lhs=a (type=1), rhs=a (type=1)");
    EXPECT_EQ(text(s), "a");
}

TEST_F(ValueOperatorsTest, ArrayOperandReadsElementZero) {
    ScriptValue a;
    const ScriptValue five(5.0);
    value_set_indexed(&a, &five, 0);
    ScriptValue r;
    // An array used as an operand counts as its element 0, so this is 1 + 5.
    real_add_value(&r, 1.0, &a);
    EXPECT_EQ(r.real, 6.0);
    ScriptValue empty;
    array_slot_for_write(&empty, -1);
    empty.array->row_count = 0;  // no rows at all
    EXPECT_EQ(value_to_real(&empty), 0.0);
    // Reading put back a row with one element, so even an array without rows can be read as 0.
    EXPECT_EQ(empty.array->row_count, 1);
    EXPECT_EQ(empty.array->rows[0].length, 1);
}

TEST_F(ValueOperatorsTest, CppSurfaceReadsLikeScript) {
    // A plain int becomes a real value, which is why the checks below read the real field.
    ScriptValue timer = 0;
    timer += 1;
    ++timer;
    ScriptValue old = timer++;
    EXPECT_EQ(old.real, 2.0);
    EXPECT_EQ(timer.real, 3.0);
    // The usual C++ precedence holds: 3 * 2 - 1 is 5.
    ScriptValue aim = timer * 2 - 1;
    EXPECT_EQ(aim.real, 5.0);
    EXPECT_EQ((10 - aim).real, 5.0);
    EXPECT_EQ((aim / 2).real, 2.5);
    EXPECT_EQ((1 / ScriptValue(4.0)).real, 0.25);
    ScriptValue name = "score: ";
    name += "100";
    EXPECT_EQ(text(name), "score: 100");
    EXPECT_EQ(text(ScriptValue("a") + "b"), "ab");
    // From 5 the three assignments give 0, then 0 * 3 and 0 / 2, which stay 0.
    aim -= 5;
    aim *= 3;
    aim /= 2;
    EXPECT_EQ(aim.real, 0.0);
    EXPECT_TRUE(errors().empty());
}

// The operators of the C++ surface give what the value functions give, kind word, flags and
// payload, for every pair of kinds: the inline arithmetic of reals changes nothing.
TEST_F(ValueOperatorsTest, TheOperatorsGiveWhatTheValueFunctionsGiveForEveryPairOfKinds) {
    ScriptValue marked(2.5);
    marked.kind = VALUE_REAL | VALUE_MARK_LIST;
    // Extra flag bits and a mark on the kind word are set so that the comparison would notice an
    // operator that drops or invents them.
    marked.flags = 0x5 | VALUE_FLAG_OWNED;
    const ScriptValue operands[] = {ScriptValue(6.0), ScriptValue(-0.0),      marked,
                                    boolean(1),       value_operators_i32(7), i64(-9),
                                    ScriptValue("3"), ScriptValue()};
    // Zero and a fraction are included because integers treat them specially in division: 0.0 is
    // an error and -1.5 is cut to -1.
    const double numbers[] = {4.0, 0.0, -1.5};
    // Flags are compared here and not in expect_same_value, since the test against the
    // instructions does not ask for equal flags. Error messages are not compared in this test.
    const auto same = [&](const ScriptValue& got, const ScriptValue& want, const std::string& what) {
        EXPECT_EQ(got.flags, want.flags) << what;
        expect_same_value(got, want, what);
    };
    for (const ScriptValue& a : operands) {
        for (const ScriptValue& b : operands) {
            const std::string what = text(a) + " and " + text(b);
            ScriptValue want;
            value_add(&want, &a, &b);
            same(a + b, want, what + " +");
            value_sub(&want, &a, &b);
            same(a - b, want, what + " -");
            value_mul(&want, &a, &b);
            same(a * b, want, what + " *");
            value_div(&want, &a, &b);
            same(a / b, want, what + " /");
        }
        for (const double x : numbers) {
            const std::string what = text(a) + " and " + std::to_string(x);
            // Subtraction is checked against value_sub with the number wrapped as a real value,
            // while the other three operators use the functions that take a double.
            const ScriptValue right(x);
            ScriptValue want;
            value_add_real(&want, &a, x);
            same(a + x, want, what + " +");
            value_sub(&want, &a, &right);
            same(a - x, want, what + " -");
            value_mul_real(&want, &a, x);
            same(a * x, want, what + " *");
            value_div_real(&want, &a, x);
            same(a / x, want, what + " /");
            real_add_value(&want, x, &a);
            same(x + a, want, what + " + on the left");
            real_sub_value(&want, x, &a);
            same(x - a, want, what + " - on the left");
            real_mul_value(&want, x, &a);
            same(x * a, want, what + " * on the left");
            real_div_value(&want, x, &a);
            same(x / a, want, what + " / on the left");
        }
    }
}

// A value converts to bool only where it is tested: arithmetic and comparisons on values never
// pick the built-in ones on bool.
static_assert(!std::is_convertible_v<ScriptValue, bool>);
// Constructible but not convertible means that the conversion is explicit: if, !, && and || may
// use it, but an argument or an assignment may not.
static_assert(std::is_constructible_v<bool, ScriptValue>);
// These four expressions would have type int if the value were first turned into a bool, as true +
// 1 does.
static_assert(std::is_same_v<decltype(std::declval<ScriptValue>() + 1), ScriptValue>);
static_assert(std::is_same_v<decltype(std::declval<ScriptValue>() % 2), ScriptValue>);
static_assert(std::is_same_v<decltype(2 & std::declval<ScriptValue>()), ScriptValue>);
static_assert(std::is_same_v<decltype(-std::declval<ScriptValue>()), ScriptValue>);
static_assert(std::is_same_v<decltype(!std::declval<ScriptValue>()), bool>);

TEST_F(ValueOperatorsTest, AValueIsTrueAsTheScriptTestsIt) {
    ScriptValue array;
    const ScriptValue one(1.0);
    value_set_indexed(&array, &one, 0);
    // A number is true above one half: 0.51 is, while 0.5, -3 and NaN are not. The int64 row holds
    // 2^40, whose low 32 bits are zero, so cutting it to an int32 would make it false. Text is
    // tested by its number and an array by its element 0.
    const struct {
        ScriptValue value;
        bool truth;
    } cases[] = {
        {ScriptValue(1.0), true},
        {ScriptValue(0.51), true},
        {ScriptValue(0.5), false},
        {ScriptValue(-3.0), false},
        {ScriptValue(std::nan("")), false},
        {boolean(1), true},
        {boolean(0), false},
        {value_operators_i32(1), true},
        {value_operators_i32(0), false},
        {i64(int64_t(1) << 40), true},
        {i64(-1), false},
        {ScriptValue("2"), true},
        {ScriptValue("0"), false},
        {ScriptValue(), false},
        {array, true},
    };
    for (const auto& c : cases) {
        const std::string what = text(c.value) + " of kind " + std::to_string(c.value.kind_of());
        EXPECT_EQ(bool(c.value), c.truth) << what;
        EXPECT_EQ(!c.value, !c.truth) << what;
        // The second operand is chosen so that the first decides: true for &&, false for ||, and
        // true for xor, which turns the answer round.
        EXPECT_EQ(c.value && ScriptValue(1.0), c.truth) << what;
        EXPECT_EQ(c.value || ScriptValue(0.0), c.truth) << what;
        EXPECT_EQ(code::logical_xor(c.value, ScriptValue(1.0)), !c.truth) << what;
        if (c.value) {
            EXPECT_TRUE(c.truth) << what;
        }
    }
    EXPECT_TRUE(errors().empty());
}

// The script's operators beyond the four of arithmetic give what the interpreter's instructions
// give for value items, kind word and payload, for every pair of kinds, errors included.
TEST_F(ValueOperatorsTest, TheOtherOperatorsGiveWhatTheInstructionsGiveForEveryPairOfKinds) {
    // Besides one or more of each kind, the list has zeros for the division error, a real just
    // above zero, negative numbers and 70, a shift count beyond 63 bits.
    const ScriptValue operands[] = {ScriptValue(7.75),
                                    ScriptValue(-2.0),
                                    ScriptValue(0.0),
                                    ScriptValue(1e-12),
                                    boolean(1),
                                    value_operators_i32(-6),
                                    value_operators_i32(0),
                                    i64(int64_t(1) << 40),
                                    i64(3),
                                    ScriptValue(70.0),
                                    ScriptValue("3"),
                                    ScriptValue()};
    const auto instruction = [](uint8_t op, const ScriptValue& a, const ScriptValue& b,
                                std::vector<std::string>& raised) {
        // The callback captures nothing, so it cannot hold a reference to raised and reaches it
        // through this static pointer. The pointer has to be set again on each call, because the
        // vector differs from case to case.
        static std::vector<std::string>* sink;
        sink = &raised;
        ScriptValue left(a), right(b), result;
        // The instruction word has the opcode in its top byte and the types of the two operands in
        // the next two groups of four bits. Both are kVar, so the operands are full values.
        const uint32_t word =
            uint32_t(op) << 24 | uint32_t(bytecode::kVar) << 20 | uint32_t(bytecode::kVar) << 16;
        // When the instruction fails it gives no result, and the left operand is expected from the
        // operator instead.
        if (!bytecode::binary(word, left, right, result, [](const char* text) { sink->push_back(text); }))
            return ScriptValue(a);
        return result;
    };
    const auto unary = [](uint8_t op, const ScriptValue& a, std::vector<std::string>& raised) {
        static std::vector<std::string>* sink;
        sink = &raised;
        // The instruction changes its item in place, so it works on a copy and leaves the shared
        // operand list alone.
        ScriptValue item(a);
        bytecode::unary(uint32_t(op) << 24 | uint32_t(bytecode::kVar) << 16, item,
                        [](const char* text) { sink->push_back(text); });
        return item;
    };
    const auto same = [&](const ScriptValue& got, const ScriptValue& want,
                          const std::vector<std::string>& raised, const std::string& what) {
        expect_same_value(got, want, what);
        // The operator's messages must match the instruction's in text, number and order. They are
        // cleared afterwards, or the next case would be compared with the messages of this one as
        // well.
        EXPECT_EQ(errors(), raised) << what;
        captured_errors().clear();
    };
    using Operator = ScriptValue (*)(const ScriptValue&, const ScriptValue&);
    // Lambdas without captures convert to plain function pointers, so one table can hold built-in
    // operators next to code::div, for which C++ has no sign.
    const struct {
        uint8_t op;
        const char* name;
        Operator with_values;
    } binaries[] = {
        {bytecode::kMod, "%", [](const ScriptValue& a, const ScriptValue& b) { return a % b; }},
        {bytecode::kRem, "div", [](const ScriptValue& a, const ScriptValue& b) { return code::div(a, b); }},
        {bytecode::kAnd, "&", [](const ScriptValue& a, const ScriptValue& b) { return a & b; }},
        {bytecode::kOr, "|", [](const ScriptValue& a, const ScriptValue& b) { return a | b; }},
        {bytecode::kXor, "^", [](const ScriptValue& a, const ScriptValue& b) { return a ^ b; }},
        {bytecode::kShl, "<<", [](const ScriptValue& a, const ScriptValue& b) { return a << b; }},
        {bytecode::kShr, ">>", [](const ScriptValue& a, const ScriptValue& b) { return a >> b; }},
    };
    for (const ScriptValue& a : operands) {
        for (const ScriptValue& b : operands) {
            for (const auto& op : binaries) {
                const std::string what = text(a) + " " + op.name + " " + text(b);
                std::vector<std::string> raised;
                // The instruction reports into raised and the operator into the fixture's list,
                // which keeps the two sets of messages apart until same compares them.
                const ScriptValue want = instruction(op.op, a, b, raised);
                same(op.with_values(a, b), want, raised, what);
            }
        }
        std::vector<std::string> raised;
        ScriptValue want = unary(bytecode::kNeg, a, raised);
        same(-a, want, raised, "-" + text(a));
        // Negation may have left messages here, and they do not belong to the complement that
        // follows.
        raised.clear();
        want = unary(bytecode::kNot, a, raised);
        same(~a, want, raised, "~" + text(a));
    }
    // A plain number on either side is the real it makes.
    EXPECT_EQ((ScriptValue(7.5) % 2).real, 1.5);
    EXPECT_EQ((7.5 % ScriptValue(2.0)).real, 1.5);
    // The quotient is cut toward zero: -7.5 / 2 is -3.75 and gives -3, not -4.
    EXPECT_EQ(code::div(ScriptValue(-7.5), 2).real, -3.0);
    EXPECT_EQ(code::div(7, ScriptValue(2.0)).real, 3.0);
    EXPECT_EQ((ScriptValue(12.0) & 10).real, 8.0);
    EXPECT_EQ((5 | ScriptValue(2.0)).real, 7.0);
    EXPECT_EQ((ScriptValue(1.0) << 4).real, 16.0);
    EXPECT_EQ((-ScriptValue(2.5)).real, -2.5);
    EXPECT_EQ((-boolean(1)).kind, uint32_t(VALUE_BOOL));
    // Modulo by zero is reported even for reals, unlike /, and gives back the left operand.
    // Looking at errors()[0] works because same cleared the list after the last case.
    ScriptValue zero = ScriptValue(1.0) % 0;
    EXPECT_EQ(zero.real, 1.0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "DoMod :: Divide by zero");
}

TEST_F(ValueOperatorsTest, TypeErrorTextOfArraysAndLongTexts) {
    ScriptValue a;
    const ScriptValue one(1.0);
    value_set_indexed(&a, &one, 0);
    const std::string long_text(2000, 'z');
    const ScriptValue s(long_text.c_str());
    ScriptValue r;
    value_sub(&r, &s, &a);
    // The message is cut at 1023 characters. Its opening up to "lhs=" takes 24, so 999 of the 2000
    // letters remain and the description of the array on the right never appears.
    EXPECT_EQ(errors().back(), ("invalid type for -= lhs=" + long_text).substr(0, 1023));
}

}  // namespace
