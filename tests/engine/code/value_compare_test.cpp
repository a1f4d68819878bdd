/*
 * Runs pairs of script values through value_compare and checks the sign it returns: 0 for equal,
 * -1 for less, 1 for greater, and also 1 for several pairs that have no order. The helpers build
 * kinds that the constructors used here do not give. One table then holds operands, tolerance and
 * expected result, so a new rule is a new row.
 */
#include "engine/code/value_compare.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ScriptValue value_with_kind(uint32_t kind, int64_t payload = 0) {
    ScriptValue v;
    v.i64 = payload;
    v.kind = kind;
    return v;
}
// Starting from a zero payload clears the upper half of the 64 bits, which writing i32 alone would
// leave unset.
ScriptValue i32(int32_t n) {
    ScriptValue v = value_with_kind(VALUE_INT32);
    v.i32 = n;
    return v;
}

TEST(ValueCompareTest, Table) {
    ScriptValue arr;
    const ScriptValue one(1.0);
    value_set_indexed(&arr, &one, 0);
    const ScriptValue same(arr);
    // Holds the same content as arr in an array of its own. The table expects 0 for arr against
    // its copy but 1 against this one, so identity decides and not content.
    ScriptValue other;
    value_set_indexed(&other, &one, 0);
    ScriptValue marked(1.0);
    marked.kind |= VALUE_MARK_MAP;
    // With tolerance 1e-10, a difference of 5e-11 is equal and 2e-10 is not. The kind of the other
    // operand matters too: 2.7 equals int64 2 but is greater than int32 2. Pairs without an order,
    // such as NaN with NaN or undefined with text, give 1 whichever side comes first.
    const struct {
        ScriptValue a, b;
        double epsilon;
        int expected;
    } cases[] = {
        {ScriptValue(1.0), ScriptValue(1.0 + 5e-11), 1e-10, 0},
        {ScriptValue(1.0), ScriptValue(1.0 + 2e-10), 1e-10, -1},
        {ScriptValue(1.0 + 2e-10), ScriptValue(1.0), 1e-10, 1},
        {ScriptValue(0.1 + 0.2), ScriptValue(0.3), 1e-8, 0},
        {ScriptValue(16777217.0), i32(16777216), 0, 0},
        {ScriptValue(2.7), value_with_kind(VALUE_INT64, 2), 0, 0},
        {ScriptValue(2.7), i32(2), 1e-10, 1},
        {i32(2147483647), i32(-1), 0, 1},
        {ScriptValue(5.0), ScriptValue("5"), 0, -1},
        {ScriptValue("5"), ScriptValue(5.0), 0, 1},
        {ScriptValue("a"), ScriptValue(), 0, 1},
        {ScriptValue(), ScriptValue("a"), 0, 1},
        {ScriptValue("abc"), ScriptValue("abd"), 0, -1},
        {ScriptValue("ab"), ScriptValue("abc"), 0, -1},
        {ScriptValue(static_cast<const char*>(nullptr)), ScriptValue(""), 0, 0},
        {ScriptValue(static_cast<const char*>(nullptr)), ScriptValue("a"), 0, 1},
        {ScriptValue("a"), ScriptValue(static_cast<const char*>(nullptr)), 0, 1},
        {arr, same, 0, 0},
        {arr, other, 0, 1},
        {ScriptValue(std::nan("")), ScriptValue(std::nan("")), 1e-10, 1},
        {ScriptValue(), ScriptValue(), 0, 0},
        {marked, ScriptValue(1.0), 0, 0},
        {value_with_kind(VALUE_PTR, 1), value_with_kind(VALUE_PTR, 2), 0, 1},
    };
    int k = 0;
    for (const auto& c : cases) EXPECT_EQ(value_compare(&c.a, &c.b, c.epsilon), c.expected) << k++;
}

}  // namespace
