/*
 * Checks how script values share text and array records by reference count, and how an array's
 * owner decides whether a write happens in place or on a copy. The helpers pack a row and column
 * into one index, build a one-row array through value_set_indexed and read it back through
 * value_get_indexed. Failed indexing shows up in two places: the reports captured by the fixture,
 * and g_code.array_index_error, which the tests clear by hand before they check it.
 */
#include "engine/code/script_value.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/code/code_state.h"
#include "engine/code/value_conversions.h"
#include "tests/engine/code/error_capture.h"

namespace {

using ScriptValueTest = ErrorCaptureTest;

// The stride is 32000, so idx(0, 7) is 7 and idx(3, 5) is 96005.
int32_t idx(int32_t row, int32_t column) {
    return row * ARRAY_INDEX_STRIDE + column;
}

// The first indexed write turns the fresh value into an array, and the items fill row 0. The
// result is moved or built in place, never copied, so the caller's value ends up as the array's
// owner.
ScriptValue make_array(std::initializer_list<double> items) {
    ScriptValue a;
    int32_t i = 0;
    for (double x : items) {
        ScriptValue v(x);
        value_set_indexed(&a, &v, i++);
    }
    return a;
}

// An index out of range reads as 0.0 and also fills the index error.
double element(ScriptValue* a, int32_t index) {
    ScriptValue out;
    value_get_indexed(&out, a, index);
    return out.real;
}

TEST_F(ScriptValueTest, LayoutAndKindNames) {
    EXPECT_EQ(sizeof(ScriptValue), 16u);
    EXPECT_EQ(offsetof(ScriptValue, flags), 8u);
    EXPECT_EQ(offsetof(ScriptValue, kind), 12u);
    // The last case sets a mark bit on top of kind 0, and the name must ignore that bit.
    const struct {
        uint32_t kind;
        const char* name;
    } cases[] = {{0, "number"},
                 {1, "string"},
                 {2, "array"},
                 {3, "ptr"},
                 {4, "vec3"},
                 {5, "undefined"},
                 {6, "object"},
                 {7, "int32"},
                 {8, "vec4"},
                 {9, "vec44"},
                 {10, "int64"},
                 {11, "accessor"},
                 {12, "null"},
                 {13, "bool"},
                 {14, "iterator"},
                 {15, "unknown"},
                 {VALUE_UNSET, "unknown"},
                 {VALUE_MARK_MAP | 0, "number"}};
    for (const auto& c : cases) {
        ScriptValue v;
        v.kind = c.kind;
        EXPECT_STREQ(value_kind_name(&v), c.name) << c.kind;
        // The kind was set without a matching payload, so it is reset before the destructor could
        // release a string or array that does not exist.
        v.kind = VALUE_UNDEFINED;
    }
}

TEST_F(ScriptValueTest, StringsShareOneRecord) {
    ScriptValue a("hello");
    ASSERT_EQ(a.kind, VALUE_STRING);
    EXPECT_EQ(a.text->length, 5);
    {
        // The copy takes one more reference to the same record and gives it back at the end of the
        // scope.
        ScriptValue b(a);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(a.text->ref_count, 2);
    }
    EXPECT_EQ(a.text->ref_count, 1);
    EXPECT_STREQ(value_get_text(&a), "hello");
    a = "other";
    EXPECT_STREQ(value_get_text(&a), "other");
}

TEST_F(ScriptValueTest, StringFromNullTextHasRecordWithoutText) {
    ScriptValue a(static_cast<const char*>(nullptr));
    ASSERT_EQ(a.kind, VALUE_STRING);
    ASSERT_NE(a.text, nullptr);
    EXPECT_EQ(a.text->text, nullptr);
    EXPECT_EQ(a.text->length, 0);
    // The getter gives null both for this string and for the number below, so null alone does not
    // mean "not a string".
    EXPECT_EQ(value_get_text(&a), nullptr);
    ScriptValue real(1.0);
    EXPECT_EQ(value_get_text(&real), nullptr);
}

TEST_F(ScriptValueTest, TextSetFromRecordSharesAndSurvivesOwnRecord) {
    ScriptValue a("shared");
    SharedText* record = a.text;
    text_set_from_record(&a, record);  // its own record: must not be freed in between
    EXPECT_EQ(a.text, record);
    EXPECT_EQ(record->ref_count, 1);
    ScriptValue b;
    text_set_from_record(&b, record);
    EXPECT_EQ(record->ref_count, 2);
    // A null record still leaves b a string, only without a record, and gives its old reference
    // back.
    text_set_from_record(&b, nullptr);
    EXPECT_EQ(b.kind, VALUE_STRING);
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(record->ref_count, 1);
}

TEST_F(ScriptValueTest, CopyNeverSharesOwnership) {
    // Static because a member of a local struct cannot use the function's automatic variables; it
    // is set to 0 below so that a repeated run counts afresh.
    static int destroyed = 0;
    struct Owned : IScriptOwned {
        ~Owned() override { ++destroyed; }
    };
    destroyed = 0;
    {
        ScriptValue owner;
        owner.kind = VALUE_PTR;
        owner.ptr = new Owned;
        // The low bits 0x3 must survive a copy while the ownership bit must not. Otherwise several
        // values would each delete the one object, and the count would pass 1.
        owner.flags = VALUE_FLAG_OWNED | 0x3;
        ScriptValue copy(owner);
        EXPECT_EQ(copy.ptr, owner.ptr);
        EXPECT_EQ(copy.flags, 0x3u);
        ScriptValue assigned;
        assigned = owner;
        EXPECT_EQ(assigned.flags & VALUE_FLAG_OWNED, 0u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ScriptValueTest, LastReleaseFreesArrayAndNestedValues) {
    ScriptValue inner("text");
    SharedText* text = inner.text;
    ScriptValue a;
    value_set_indexed(&a, &inner, 0);
    // One reference is held by inner and one by the element stored in the array.
    EXPECT_EQ(text->ref_count, 2);
    {
        ScriptValue b(a);
        EXPECT_EQ(a.array->ref_count, 2);
        value_release(&b);  // shared: the record stays
        EXPECT_EQ(a.array->ref_count, 1);
        // The reference was already given back by hand, so the destructor is left with nothing to
        // release.
        b.kind = VALUE_UNDEFINED;
    }
    // This is the last reference: the array goes, its element gives the text back, and the count
    // falls from 2 to 1.
    value_release(&a);
    EXPECT_EQ(a.array, nullptr);
    a.kind = VALUE_UNDEFINED;
    EXPECT_EQ(text->ref_count, 1);
}

// A copy released by hand and then destroyed takes its one reference back once.
TEST_F(ScriptValueTest, AReleasedArrayCopyReleasesNothingMore) {
    ScriptValue element(7.0);
    ScriptValue a;
    value_set_indexed(&a, &element, 0);
    SharedArray* record = a.array;
    // In each round the copy raises the count from 1 to 2 and the first release lowers it again.
    // The second release and the destructor must not lower it further, or a would lose its record.
    for (int twice = 0; twice < 2; ++twice) {
        ScriptValue b(a);
        EXPECT_EQ(record->ref_count, 2);
        value_release(&b);
        value_release(&b);
    }
    EXPECT_EQ(record->ref_count, 1);
    EXPECT_EQ(a.array, record);
}

TEST_F(ScriptValueTest, OwnerWritesInPlaceOtherWriterCopies) {
    ScriptValue a = make_array({1, 2});
    ScriptValue b(a);
    ASSERT_EQ(a.array, b.array);
    // The value that was written first owns the record; b only holds a reference to it.
    EXPECT_EQ(a.array->owner, &a);
    ScriptValue ten(10.0);
    value_set_indexed(&a, &ten, 0);  // through the owner: seen through b
    EXPECT_EQ(element(&b, 0), 10.0);
    ScriptValue twenty(20.0);
    value_set_indexed(&b, &twenty, 0);  // through b: b gets its own copy
    EXPECT_NE(a.array, b.array);
    EXPECT_EQ(element(&a, 0), 10.0);
    EXPECT_EQ(element(&b, 0), 20.0);
    EXPECT_EQ(b.array->owner, &b);
    // With b on its own copy, the first record is back to a single reference.
    EXPECT_EQ(a.array->ref_count, 1);
}

TEST_F(ScriptValueTest, OwnerOverwrittenNextHolderAdopts) {
    ScriptValue a = make_array({1});
    ScriptValue b(a);
    SharedArray* record = a.array;
    // The record survives through b's reference, but it may not go on naming a as its owner.
    a = 5.0;
    EXPECT_EQ(record->owner, nullptr);
    ScriptValue c(b);  // assignment from it makes c the owner
    EXPECT_EQ(record->owner, &c);
    // Once c has let go, b is the only holder left to take the record over.
    value_release(&c);
    c.kind = VALUE_UNDEFINED;
    ScriptValue out;
    value_get_indexed(&out, &b, ARRAY_INDEX_NONE);  // a whole read adopts for b
    EXPECT_EQ(record->owner, &b);
}

TEST_F(ScriptValueTest, WriteGrowsExactly) {
    ScriptValue a;
    ScriptValue v(7.0);
    // Writing row 3, column 5 makes 4 rows. Rows 0 to 2 stay empty, and row 3 gets 6 items, with
    // columns 0 to 4 filled with the number 0.
    value_set_indexed(&a, &v, idx(3, 5));
    ASSERT_EQ(a.array->row_count, 4);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(a.array->rows[r].length, 0);
    ASSERT_EQ(a.array->rows[3].length, 6);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(a.array->rows[3].items[c].kind, VALUE_REAL);
        EXPECT_EQ(a.array->rows[3].items[c].real, 0.0);
    }
    EXPECT_EQ(a.array->rows[3].items[5].real, 7.0);
}

TEST_F(ScriptValueTest, IndexSplitTakesTheSign) {
    ScriptValue a;
    // Division and remainder round toward zero, so a negative index keeps its sign in the row, the
    // column or both. The refused write has still created row 0.
    EXPECT_EQ(array_slot_for_write(&a, -1), nullptr);  // row 0, column -1
    EXPECT_EQ(a.array->row_count, 1);
    EXPECT_EQ(array_slot_for_write(&a, -32000), nullptr);  // row -1
    g_code.array_index_error = {};
    ScriptValue v(1.0);
    value_set_indexed(&a, &v, idx(2, 0) - 5);  // row 1, column 31995
    // -64000 splits into row -2, column 0. There is no such row, so its length is given as -1.
    value_set_indexed(&a, &v, -32000 * 2);
    EXPECT_EQ(g_code.array_index_error.flag, 1);
    EXPECT_EQ(g_code.array_index_error.row, -2);
    EXPECT_EQ(g_code.array_index_error.column, 0);
    EXPECT_EQ(g_code.array_index_error.row_length, -1);
    g_code.array_index_error = {};
    // Row 0 exists but is empty, hence length 0; the write to row 1 above made the row count 2.
    value_set_indexed(&a, &v, -3);
    EXPECT_EQ(g_code.array_index_error.flag, 1);
    EXPECT_EQ(g_code.array_index_error.column, -3);
    EXPECT_EQ(g_code.array_index_error.row_count, 2);
    EXPECT_EQ(g_code.array_index_error.row_length, 0);
}

TEST_F(ScriptValueTest, GeneralLoadOutOfRangeFillsIndexError) {
    ScriptValue a = make_array({1, 2, 3});
    ScriptValue out("old");
    g_code.array_index_error = {};
    // The failed load replaces the old string with the number 0. Row 0 exists, so its length 3 is
    // recorded; row 4 below does not, which gives -1. Neither load sends a report.
    EXPECT_FALSE(value_get_indexed(&out, &a, idx(0, 7)));
    EXPECT_EQ(out.kind, VALUE_REAL);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(g_code.array_index_error.flag, 1);
    EXPECT_EQ(g_code.array_index_error.row_count, 1);
    EXPECT_EQ(g_code.array_index_error.row_length, 3);
    EXPECT_FALSE(value_get_indexed(&out, &a, idx(4, 0)));
    EXPECT_EQ(g_code.array_index_error.row_length, -1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScriptValueTest, IndexingANonArrayReportsAndCopies) {
    ScriptValue real(4.5), out;
    // Unlike a bad index, this counts as a successful load: it reports, then copies the plain
    // value. The 2D read below returns the variable itself.
    EXPECT_TRUE(value_get_indexed(&out, &real, 0));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "trying to index a variable which is not an array");
    EXPECT_EQ(out.real, 4.5);
    EXPECT_EQ(value_array2d_read(&real, 0), &real);
    EXPECT_EQ(errors().back(), "trying to index variable that is not an array");
}

TEST_F(ScriptValueTest, Array2dReadBoundsMessages) {
    ScriptValue a = make_array({1, 2, 3});
    // A bad column is reported with row and column and the row's length; a bad row is reported
    // alone, with the number of rows.
    EXPECT_EQ(value_array2d_read(&a, idx(0, 7)), nullptr);
    EXPECT_EQ(errors().back(), "second index out of bounds request 0,7 maximum size is 3");
    EXPECT_EQ(value_array2d_read(&a, idx(2, 0)), nullptr);
    EXPECT_EQ(errors().back(), "first index out of bounds request 2 maximum size is 1");
    ScriptValue* e = value_array2d_read(&a, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->real, 2.0);
}

TEST_F(ScriptValueTest, PeekNeverGrowsAndReportsUnset) {
    ScriptValue a = make_array({1});
    // A write at index 5 would lengthen the row; a peek returns null and leaves its length at 1.
    EXPECT_EQ(array_element_peek(&a, 5), nullptr);
    EXPECT_EQ(a.array->rows[0].length, 1);
    EXPECT_NE(array_element_peek(&a, 0), nullptr);
    ScriptValue unset;
    unset.kind = VALUE_UNSET;
    EXPECT_EQ(array_element_peek(&unset, 0), nullptr);
    EXPECT_EQ(errors().back(), "ARRAY argument is unset");
}

TEST_F(ScriptValueTest, StoringAnElementOfItselfIsSafe) {
    ScriptValue a;
    ScriptValue s("keep");
    value_set_indexed(&a, &s, 0);
    // The source lives in the row that grows.
    value_set_indexed(&a, &a.array->rows[0].items[0], 100);
    EXPECT_STREQ(value_get_text(&a.array->rows[0].items[100]), "keep");
    // Assigning a value from its own only content.
    ScriptValue holder;
    value_set_indexed(&holder, &s, 0);
    // Drops the other reference, so the text now lives only in holder's array. The assignment
    // below must take hold of it before that array is freed.
    s = 0.0;
    holder = holder.array->rows[0].items[0];
    EXPECT_STREQ(value_get_text(&holder), "keep");
}

TEST_F(ScriptValueTest, MoveKeepsOwnership) {
    ScriptValue a = make_array({1});
    SharedArray* record = a.array;
    // A copy would raise the count to 2 and leave a as the owner. The move hands over the one
    // reference, names b as owner and leaves a undefined, so a's destructor releases nothing.
    ScriptValue b(static_cast<ScriptValue&&>(a));
    EXPECT_EQ(record->owner, &b);
    EXPECT_EQ(a.kind, VALUE_UNDEFINED);
    ScriptValue c;
    // Move assignment keeps the same rule, so the record still has one reference after both moves.
    c = static_cast<ScriptValue&&>(b);
    EXPECT_EQ(record->owner, &c);
    EXPECT_EQ(record->ref_count, 1);
}

}  // namespace
