/*
 * Checks the text that value_to_text writes for each kind of value, from plain numbers to nested
 * arrays and arrays that contain themselves. The text goes into a growing buffer described by
 * three variables: its start, a cursor at the end of the text and the capacity. text_of wraps that
 * into a std::string, and the last test works on the buffer directly.
 */
#include "engine/code/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/memory_manager.h"
#include "tests/engine/code/error_capture.h"

namespace {

using ValueTextTest = ErrorCaptureTest;

// Starting with null pointers and no capacity leaves the allocation to the callee. The buffer
// belongs to the caller afterwards, so it is copied and then freed with MemFree.
std::string text_of(const ScriptValue& v) {
    char* start = nullptr;
    char* cursor = nullptr;
    int capacity = 0;
    value_to_text(&cursor, &start, &capacity, &v);
    std::string s = start != nullptr ? start : "";
    MemFree(start);
    return s;
}

ScriptValue value_text_with_kind(uint32_t kind, int64_t payload) {
    ScriptValue v;
    v.i64 = payload;
    v.kind = kind;
    return v;
}

// Taking the value by const reference lets calls pass plain numbers and literals, which become a
// temporary ScriptValue.
void set(ScriptValue* a, int32_t index, const ScriptValue& v) {
    value_set_indexed(a, &v, index);
}

TEST_F(ValueTextTest, ScalarForms) {
    ScriptValue b = value_text_with_kind(VALUE_BOOL, 0);
    // A bool prints as 0 or 1, whatever real it holds.
    b.real = 2.0;
    ScriptValue b0 = value_text_with_kind(VALUE_BOOL, 0);
    ScriptValue i32 = value_text_with_kind(VALUE_INT32, 0);
    i32.i32 = -12;
    // Whole reals print without decimals and others with two: 2.5 gives "2.50". A whole number as
    // large as 1e20 still gets ".00", and negative zero loses its sign.
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {ScriptValue(3.0), "3"},
        {ScriptValue(2.5), "2.50"},
        {ScriptValue(-0.0), "0"},
        {ScriptValue(1.0 / 3.0), "0.33"},
        {ScriptValue(1e20), "100000000000000000000.00"},
        {ScriptValue(std::nan("")), "NaN"},
        {ScriptValue(), "undefined"},
        {ScriptValue("hi there"), "hi there"},
        {ScriptValue(static_cast<const char*>(nullptr)), ""},
        {b, "1"},
        {b0, "0"},
        {i32, "-12"},
        {value_text_with_kind(VALUE_INT64, -5), "-5"},
        {value_text_with_kind(VALUE_OBJECT, 0), "null"},
        {value_text_with_kind(VALUE_NULL, 0), ""},
        {value_text_with_kind(VALUE_VEC3, 0), ""},
        {value_text_with_kind(VALUE_MARK_MAP | VALUE_REAL, 0), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.value), c.text) << c.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(ValueTextTest, UnsetReports) {
    EXPECT_EQ(text_of(value_text_with_kind(VALUE_UNSET, 0)), "");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "STRING argument is unset");
}

TEST_F(ValueTextTest, ArraysPrintRowByRow) {
    ScriptValue a;
    set(&a, 0, 1.0);
    set(&a, 1, 2.0);
    set(&a, 32000, 3.0);
    // Index 32000 is element 0 of the second row. Elements have a comma between them, while each
    // row ends in ", ", the last one too, which explains the gap before the closing brace.
    EXPECT_EQ(text_of(a), "{ { 1,2 }, { 3 },  }");
    ScriptValue one;
    set(&one, 0, 1.0);
    set(&one, 1, 2.0);
    set(&one, 2, 3.0);
    EXPECT_EQ(text_of(one), "{ { 1,2,3 },  }");
    ScriptValue empty;
    array_slot_for_write(&empty, -1);  // an array with an empty row
    EXPECT_EQ(text_of(empty), "{ {  },  }");
    ScriptValue nested;
    set(&nested, 0, "x");
    set(&nested, 1, one);
    EXPECT_EQ(text_of(nested), "{ { x,{ { 1,2,3 },  } },  }");
    // The same array twice in one row prints twice: the base stamp rises after each ",".
    ScriptValue twice;
    set(&twice, 0, one);
    set(&twice, 1, one);
    EXPECT_EQ(text_of(twice), "{ { { { 1,2,3 },  },{ { 1,2,3 },  } },  }");
    // Printed again in a later call.
    EXPECT_EQ(text_of(one), "{ { 1,2,3 },  }");
}

TEST_F(ValueTextTest, SelfContainingArrayEnds) {
    ScriptValue a;
    set(&a, 0, 1.0);
    // The array now holds itself twice. Each inner occurrence prints as an empty pair of braces,
    // and that is what ends the recursion.
    value_set_indexed(&a, &a, 1);
    value_set_indexed(&a, &a, 2);
    EXPECT_EQ(text_of(a), "{ { 1,{  },{  } },  }");
    ScriptValue first;
    set(&first, 0, 1.0);
    value_set_indexed(&first, &first, 0);
    EXPECT_EQ(text_of(first), "{ { {  } },  }");
    // Break the cycles so the records are freed.
    set(&a, 1, 0.0);
    set(&a, 2, 0.0);
    set(&first, 0, 0.0);
}

TEST_F(ValueTextTest, BufferGrowsAndKeepsNul) {
    char* start = nullptr;
    char* cursor = nullptr;
    int capacity = 0;
    for (int i = 0; i < 100; ++i) text_buffer_append(&cursor, &start, &capacity, "abcdefghij");
    EXPECT_EQ(cursor - start, 1000);
    EXPECT_EQ(*cursor, '\0');
    // The characters fill 100 * 10 = 1000 bytes, and the closing NUL under the cursor needs one
    // more.
    EXPECT_GE(capacity, 1001);
    MemFree(start);
}

}  // namespace
