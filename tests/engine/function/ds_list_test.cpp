/*
 * Drives the ds_list built-ins through script calls and looks at the CDS_List behind the handle
 * for what scripts can't see, such as capacity, vacated slots and shared strings. The fixture
 * makes one list per test and keeps its handle, and tests that need a second list create it
 * themselves. Order, precision and range rules are pinned by small lists whose contents can be
 * followed by hand.
 */
#include <gtest/gtest.h>

#include "engine/support/ds_list.h"
#include "tests/engine/function/ds_test_support.h"

namespace {

class DsListTest : public DsTest {
protected:
    void SetUp() override {
        // The base set-up empties the tables, so the list has to be created after it.
        DsTest::SetUp();
        h_ = call(ds_list_create, {}).real;
    }
    // Looks the list up anew on each use and dereferences it unchecked, so the handle must still
    // be live.
    CDS_List& list() { return *ds_list_get(int32_t(h_)); }
    double h_ = 0;
};

TEST_F(DsListTest, AppendingGrowsBySixteenThenAnEighth) {
    // Each step adds to the same list, so the sizes checked are 16, 17, 128, 129 and 145. The last
    // growth shows the eighth: 144 + 144 / 8 = 162, where a fixed 16 would give 160.
    const struct {
        int adds;
        int capacity;
    } steps[] = {{16, 16}, {1, 32}, {111, 128}, {1, 144}, {16, 162}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.adds; ++i) call(ds_list_add, {h_, 1.0});
        EXPECT_EQ(list().capacity(), s.capacity);
    }
}

TEST_F(DsListTest, AddWithoutValuesReportsTheBadHandle) {
    // The handle is live here; a call without any value to add gets the same report as a missing
    // list.
    call(ds_list_add, {h_});
    EXPECT_EQ(bad_handle_reports(), 1u);
}

TEST_F(DsListTest, InsertReplaceDeleteKeepToTheirRanges) {
    // The list goes from 1, 2 to 1, 2, 3 by the append, to 0, 1, 2, 3 by the insert at 0, to 0, 5,
    // 2, 3 by the replace and to 0, 5, 3 by the delete at 2.
    call(ds_list_add, {h_, 1.0, 2.0});
    call(ds_list_insert, {h_, 2.0, 3.0});  // at size: appends
    call(ds_list_insert, {h_, 4.0, 9.0});  // size + 1: nothing
    call(ds_list_insert, {h_, 0.0, 0.0});
    call(ds_list_replace, {h_, 4.0, 9.0});  // outside: nothing
    call(ds_list_replace, {h_, 1.0, 5.0});
    call(ds_list_delete, {h_, 2.0});
    call(ds_list_delete, {h_, -1.0});
    ASSERT_EQ(list().size(), 3);
    EXPECT_EQ(list().at(0)->real, 0);
    EXPECT_EQ(list().at(1)->real, 5);
    EXPECT_EQ(list().at(2)->real, 3);
    EXPECT_EQ(list().values()[3].kind, uint32_t(VALUE_REAL));  // emptied by delete: the real 0
}

TEST_F(DsListTest, SetExtendsWithZerosOrWithUndefinedAfterAClear) {
    call(ds_list_set, {h_, 5.0, "x"});
    ASSERT_EQ(list().size(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list().at(i)->kind, uint32_t(VALUE_REAL));
    call(ds_list_clear, {h_});
    // Slots 0..2 were used before the clear and now read as undefined, unlike the zeros that
    // filled the gap in the fresh list.
    call(ds_list_set, {h_, 3.0, 1.0});
    EXPECT_EQ(list().at(0)->kind, uint32_t(VALUE_UNDEFINED));
    // A negative index stores nothing, yet the pre form still returns the value passed in; the
    // post form below returns the old element.
    EXPECT_EQ(call(ds_list_set_pre, {h_, -1.0, 7.0}).real, 7.0);
    EXPECT_EQ(list().size(), 4);
    EXPECT_EQ(call(ds_list_set_post, {h_, 3.0, 2.0}).real, 1.0);
}

TEST_F(DsListTest, SortIsStableAscendingAndReversesEqualsDescending) {
    call(ds_list_add, {h_, 3.0, "b", 1.0, "a"});
    // Ascending order puts numbers before strings.
    call(ds_list_sort, {h_, 1.0});
    EXPECT_EQ(list().at(0)->real, 1);
    EXPECT_EQ(list().at(1)->real, 3);
    EXPECT_EQ(text_of(*list().at(2)), "a");
    EXPECT_EQ(text_of(*list().at(3)), "b");
    const double other = call(ds_list_create, {}).real;
    ScriptValue two_prime(2.0 + 1e-12);
    call(ds_list_add, {other, 2.0, 1.0, two_prime});
    // Stable ascending order would be 1, 2, 2 + 1e-12; descending is that sequence read backwards.
    call(ds_list_sort, {other, 0.0});
    CDS_List& l = *ds_list_get(int32_t(other));
    EXPECT_EQ(l.at(0)->real, 2.0 + 1e-12);
    EXPECT_EQ(l.at(1)->real, 2.0);
    EXPECT_EQ(l.at(2)->real, 1.0);
}

TEST_F(DsListTest, FindUsesThePrecisionAndFindValueDropsMarks) {
    call(ds_list_add, {h_, 0.1 + 0.2, 4.0});
    // In doubles 0.1 + 0.2 is not exactly 0.3, but the gap is far below 1e-8.
    EXPECT_EQ(call(ds_list_find_index, {h_, 0.3}).real, 0);
    EXPECT_EQ(call(ds_list_find_index, {h_, 5.0}).real, -1);
    // The mark is kept in the kind of the stored element, while the returned values carry the
    // plain kind.
    const ScriptValue marked = call(ds_list_mark_as_map, {h_, 1.0});
    EXPECT_EQ(marked.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(list().at(1)->kind, VALUE_MARK_MAP);
    EXPECT_EQ(call(ds_list_find_value, {h_, 1.0}).kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(call(ds_list_find_value, {h_, 2.0}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(call(ds_list_mark_as_list, {h_, 9.0}).kind, uint32_t(VALUE_UNDEFINED));
}

TEST_F(DsListTest, CopySharesStringsAndOntoItselfChangesNothing) {
    call(ds_list_add, {h_, "s", 2.0});
    call(ds_list_copy, {h_, h_});
    EXPECT_EQ(list().size(), 2);
    const double other = call(ds_list_create, {}).real;
    call(ds_list_add, {other, 9.0, 9.0, 9.0});
    call(ds_list_copy, {other, h_});
    CDS_List& copy = *ds_list_get(int32_t(other));
    EXPECT_EQ(copy.size(), 2);
    EXPECT_EQ(copy.capacity(), list().capacity());
    EXPECT_EQ(copy.at(0)->text, list().at(0)->text);
    // One count per list: the argument copies made for the calls are gone by now.
    EXPECT_EQ(list().at(0)->text->ref_count, 2);
}

TEST_F(DsListTest, ShuffleOfOneElementChangesNothingAndKeepsTheElements) {
    call(ds_list_add, {h_, 7.0});
    call(ds_list_shuffle, {h_});
    EXPECT_EQ(list().at(0)->real, 7);
    for (int i = 1; i < 10; ++i) call(ds_list_add, {h_, double(i)});
    call(ds_list_shuffle, {h_});
    double sum = 0;
    // A sum does not depend on order, so it holds for whatever permutation the shuffle gives.
    for (int i = 0; i < 10; ++i) sum += list().at(i)->real;
    EXPECT_EQ(sum, 7 + 45);
}

TEST_F(DsListTest, BadHandlesReportAndLeaveTheResult) {
    const ScriptValue r = call(ds_list_size, {99.0});
    EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED));
    call(ds_list_copy, {h_, 99.0});
    EXPECT_EQ(bad_handle_reports(), 2u);
}

}  // namespace
