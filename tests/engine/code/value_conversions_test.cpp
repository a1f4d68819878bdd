/*
 * Checks how a script value becomes a real, an integer, a pointer, a bool or a hash, and what is
 * reported when its kind does not fit. The fixture collects error messages, which the tests read
 * through errors(), mostly the last one. Array tests also look at the array afterwards, because
 * reading a value as a number can copy or extend it. The rest pins down rounding, truncation out
 * of range and the CRC that text hashes are built on.
 */
#include "engine/code/value_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/code/crc32.h"
#include "tests/engine/code/error_capture.h"

// The leak checker's switch, where the program has one: the same object links with and without it.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

// Blocks allocated while one lives are not reported as leaks.
struct LeaksIgnored {
    // A weak function that nothing defines has a null address, so the address is tested before the
    // call.
    LeaksIgnored() {
        if (__lsan_disable) __lsan_disable();
    }
    ~LeaksIgnored() {
        if (__lsan_enable) __lsan_enable();
    }
    // A copy would run the destructor twice for one disable, and the two calls have to stay
    // paired.
    LeaksIgnored(const LeaksIgnored&) = delete;
    LeaksIgnored& operator=(const LeaksIgnored&) = delete;
};

using ValueConversionsTest = ErrorCaptureTest;

// The payload goes in as 64 bits and the kind last, so a test can pair a kind with a payload that
// no constructor gives.
ScriptValue value_conversions_with_kind(uint32_t kind, int64_t payload = 0) {
    ScriptValue v;
    v.i64 = payload;
    v.kind = kind;
    return v;
}

// A number written where the code is compiled rounds as the same number read at run time does.
double at_run_time(double value) {
    // A volatile read cannot be folded by the compiler, so the value is unknown until the program
    // runs.
    volatile double held = value;
    return held;
}
// A macro and not a function, because a literal passed as a parameter might no longer count as a
// constant inside. It also lets #value print the literal as it was written.
#define EXPECT_ROUNDS_AS_AT_RUN_TIME(value) \
    EXPECT_EQ(round_to_int32(value), round_to_int32(at_run_time(value))) << #value

TEST_F(ValueConversionsTest, AConstantRoundsAsTheSameValueAtRunTime) {
    EXPECT_ROUNDS_AS_AT_RUN_TIME(10.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(0.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(-0.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(-7.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(2.5);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(-2.5);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(2147483647.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(-2147483648.0);
    // From here the values do not fit an int32. No particular result is asked for, just the same
    // one from both ways of computing it.
    EXPECT_ROUNDS_AS_AT_RUN_TIME(2147483648.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(-2147483649.0);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(1e300);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(INFINITY);
    EXPECT_ROUNDS_AS_AT_RUN_TIME(NAN);
    EXPECT_EQ(rounded_f32(10.0), rounded_f32(at_run_time(10.0)));
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so this case really
    // rounds.
    EXPECT_EQ(rounded_f32(16777217.0), rounded_f32(at_run_time(16777217.0)));
}
#undef EXPECT_ROUNDS_AS_AT_RUN_TIME

TEST_F(ValueConversionsTest, PlainConversions) {
    ScriptValue t12("12abc"), abc("abc"), ff("ff"), big("99999999999"),
        none(static_cast<const char*>(nullptr));
    ScriptValue p29(2.9), m29(-2.9), undef;
    ScriptValue i = value_conversions_with_kind(VALUE_INT32);
    i.i32 = -4;
    ScriptValue l = value_conversions_with_kind(VALUE_INT64, (5LL << 32) | 3);
    EXPECT_EQ(value_to_real(&t12), 12.0);
    EXPECT_EQ(value_to_real(&abc), 0.0);
    EXPECT_EQ(value_to_real(&none), 0.0);
    EXPECT_EQ(value_to_int32(&p29), 2);
    EXPECT_EQ(value_to_int32(&m29), -2);
    // Text too large for an int32 stops at INT32_MAX, while the int64 conversion below keeps
    // 99999999999 whole.
    EXPECT_EQ(value_to_int32(&big), INT32_MAX);
    EXPECT_EQ(value_to_int64(&big), 99999999999LL);
    // Text is read as hexadecimal when a pointer is wanted: "ff" gives 255.
    EXPECT_EQ(value_to_pointer(&ff), 255u);
    EXPECT_EQ(value_to_real(&undef), 0.0);
    EXPECT_EQ(value_to_int64(&i), -4);
    EXPECT_EQ(value_to_pointer(&i), 0xFFFFFFFCu);
    // The low 32 bits are what remains: (5 << 32) | 3 gives 3.
    EXPECT_EQ(value_to_int32(&l), 3);
    EXPECT_EQ(value_to_real(&l), double((5LL << 32) | 3));
    EXPECT_FALSE(value_to_bool(&p29 /* 2 */) == false);
    ScriptValue half(0.9);
    // 0.9 counts as false here, though 2.9 is true. This differs from bool(value) in the operator
    // tests, where 0.51 is already true.
    EXPECT_FALSE(value_to_bool(&half));
    EXPECT_TRUE(errors().empty());
}

TEST_F(ValueConversionsTest, WrongKindsReport) {
    ScriptValue ptr = value_conversions_with_kind(VALUE_PTR, 0x1234567890LL),
                obj = value_conversions_with_kind(VALUE_OBJECT, 0x10),
                vec = value_conversions_with_kind(VALUE_VEC3);
    ScriptValue unset = value_conversions_with_kind(VALUE_UNSET);
    EXPECT_EQ(value_to_real(&ptr), 0.0);
    EXPECT_EQ(errors().back(), "REAL argument incorrect type 3");
    // A pointer gives its low 32 bits: 0x1234567890 becomes 0x34567890.
    EXPECT_EQ(value_to_int32(&ptr), 0x34567890);
    EXPECT_EQ(value_to_pointer(&obj), 0x10u);
    EXPECT_EQ(value_to_int32(&obj), 0);
    EXPECT_EQ(errors().back(), "I32 argument incorrect type 6");
    EXPECT_EQ(value_to_int64(&vec), 0);
    EXPECT_EQ(errors().back(), "I64 argument incorrect type 4");
    EXPECT_EQ(value_to_pointer(&vec), 0u);
    EXPECT_EQ(errors().back(), "PTR argument incorrect type 4");
    // For an unset value the message is what is checked, not the number that comes back.
    value_to_real(&unset);
    EXPECT_EQ(errors().back(), "REAL argument is unset");
    value_to_int32(&unset);
    EXPECT_EQ(errors().back(), "I32 argument is unset");
    value_to_int64(&unset);
    EXPECT_EQ(errors().back(), "I64 argument is unset");
    value_to_pointer(&unset);
    EXPECT_EQ(errors().back(), "PTR argument is unset");
}

TEST_F(ValueConversionsTest, ArrayReadsElementZeroAndCopiesWhenShared) {
    ScriptValue a;
    ScriptValue b(a);  // undefined copy
    ScriptValue seven("7");
    value_set_indexed(&a, &seven, 0);
    ScriptValue shared(a);  // shares without owning
    EXPECT_EQ(value_to_int32(&shared), 7);
    EXPECT_NE(shared.array, a.array);  // the reader got its own copy
    ScriptValue empty;
    // Index -1 makes an array whose row has no elements. Reading it as a number gives 0 and leaves
    // the row one element long.
    array_slot_for_write(&empty, -1);
    EXPECT_EQ(value_to_real(&empty), 0.0);
    EXPECT_EQ(empty.array->rows[0].length, 1);
}

TEST_F(ValueConversionsTest, SelfHoldingArrayConvertsWithoutEnd) {
    const LeaksIgnored cycles_are_never_freed;  // the copies made on the way hold each other
    ScriptValue a;
    ScriptValue one(1.0);
    value_set_indexed(&a, &one, 0);
    // Element 0 is now the array itself, so a conversion that kept following element 0 would never
    // end.
    value_set_indexed(&a, &a, 0);
    EXPECT_EQ(value_to_real(&a), 0.0);
    // Overwriting the element takes the array out of its own cycle.
    value_set_indexed(&a, &one, 0);
}

TEST_F(ValueConversionsTest, OutOfRangeTruncation) {
    EXPECT_EQ(real_truncate_int32(3e9), INT32_MIN);
    // INT32_MIN is spelled as a subtraction because 2147483648 does not fit an int. The half is
    // dropped first, so this value is still in range.
    EXPECT_EQ(real_truncate_int32(-2147483648.5), -2147483647 - 1);
    // The same known only at run time.
    const struct {
        // Results out of range do not saturate: 3e9, -3e9 and NaN all give INT32_MIN. 2147483647.9
        // is in range, since dropping the fraction leaves INT32_MAX.
        double real;
        int32_t whole;
    } cases[] = {
        {3e9, INT32_MIN},           {-3e9, INT32_MIN}, {2147483647.9, INT32_MAX}, {2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN}, {-7.9, -7},        {std::nan(""), INT32_MIN}, {0.99, 0}};
    for (const auto& c : cases) {
        volatile double real = c.real;
        EXPECT_EQ(real_truncate_int32(real), c.whole) << c.real;
    }
    EXPECT_EQ(real_truncate_int64(1e300), INT64_MIN);
    EXPECT_EQ(real_truncate_int64(-7.9), -7);
}

TEST_F(ValueConversionsTest, Hash) {
    ScriptValue r(42.7), s("abc"), none(static_cast<const char*>(nullptr)), u,
        n = value_conversions_with_kind(VALUE_INT64, -1);
    // A text kind with no text record behind it hashes to 0, unlike a text made from a null
    // pointer, which hashes to 0xFFFFFFFF as crc32_text(nullptr) does.
    ScriptValue nostr = value_conversions_with_kind(VALUE_STRING);
    // A real hashes to its whole part: 42.7 gives 42.
    EXPECT_EQ(value_hash(&r), 42u);
    EXPECT_EQ(value_hash(&s), 0xCADBBE3Du);
    EXPECT_EQ(value_hash(&none), 0xFFFFFFFFu);
    EXPECT_EQ(value_hash(&nostr), 0u);
    EXPECT_EQ(value_hash(&u), 0u);
    EXPECT_EQ(value_hash(&n), 0xFFFFFFFFu);
    ScriptValue unset = value_conversions_with_kind(VALUE_UNSET);
    value_hash(&unset);
    EXPECT_EQ(errors().back(), "HASH argument is unset");
}

TEST(Crc32Test, ComplementOfTheStandardCrc) {
    EXPECT_EQ(crc32_text("abc"), 0xCADBBE3Du);
    EXPECT_EQ(crc32_bytes("abc", 3), 0xCADBBE3Du);
    // 0xCBF43926 is the well-known CRC-32 check value for these nine digits. It appears after
    // inverting, so the function leaves out the final inversion, and empty or null text gives the
    // starting value 0xFFFFFFFF.
    EXPECT_EQ(~crc32_text("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32_text(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(crc32_text(""), 0xFFFFFFFFu);
}

}  // namespace
