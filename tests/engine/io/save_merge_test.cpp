/*
 * Exercises the merge notes kept between calls: values and marks by place, rows and spends in
 * order of arrival, and a replace flag. These live outside the tests, so each test starts with
 * io_state_reset() to drop what an earlier one left.
 */
#include "engine/io/save_merge.h"

#include <gtest/gtest.h>

#include "engine/io/io_reset.h"
#include "engine/io/io_state.h"

namespace {

TEST(SaveMerge, StartsWithNothingToMergeAndAResetForgetsWhatWasNoted) {
    io_state_reset();
    EXPECT_EQ(save_merge_value(0), 0);
    EXPECT_EQ(save_merge_value(27), 0);
    EXPECT_TRUE(save_merge_rows().empty());
    EXPECT_FALSE(save_merge_replaces());

    // Place 3 is noted before place 1, so a later note at a lower place must leave the higher one
    // as it was.
    save_merge_note_value(3, 250.5);
    save_merge_note_value(1, -1);
    save_merge_add_row({2, "ABC", {4, 1, 90000}, "00000000000000ab"});
    save_merge_add_row({0, "XYZ", {1, 2, 10}, ""});
    save_merge_set_replaces(true);
    EXPECT_EQ(save_merge_value(3), 250.5);
    EXPECT_EQ(save_merge_value(1), -1);
    EXPECT_EQ(save_merge_value(2), 0) << "a value between noted ones was never noted";
    EXPECT_EQ(save_merge_value(4), 0);
    ASSERT_EQ(save_merge_rows().size(), 2u);
    EXPECT_EQ(save_merge_rows()[0].text, "ABC") << "oldest first";
    EXPECT_EQ(save_merge_rows()[0].numbers[2], 90000);
    EXPECT_EQ(save_merge_rows()[0].mark, "00000000000000ab");
    EXPECT_EQ(save_merge_rows()[1].table, 0);
    EXPECT_TRUE(save_merge_replaces());
    save_merge_clear_rows();
    EXPECT_TRUE(save_merge_rows().empty());
    EXPECT_TRUE(save_merge_replaces()) << "clearing the rows leaves the replace";

    // The rows were just cleared, so every kind of note is filled again; otherwise the checks
    // after the reset could pass without it doing anything. Value 3 still holds 250.5 from above.
    save_merge_add_row({1, "DEF", {1, 1, 1}, ""});
    save_merge_set_mark(3, "00000000000000cd");
    save_merge_add_spend({2, 1, 100});
    io_state_reset();
    EXPECT_EQ(save_merge_value(3), 0);
    EXPECT_TRUE(save_merge_rows().empty());
    EXPECT_FALSE(save_merge_replaces());
    EXPECT_EQ(save_merge_mark(3), "");
    EXPECT_TRUE(save_merge_spends().empty());
}

TEST(SaveMerge, RowsKeepTheirMarksByPlaceAndEachNewMarkIsItsOwn) {
    io_state_reset();
    EXPECT_EQ(save_merge_mark(0), "");
    save_merge_set_mark(9, "0123456789abcdef");
    EXPECT_EQ(save_merge_mark(9), "0123456789abcdef");
    EXPECT_EQ(save_merge_mark(8), "") << "a place between marked ones has none";
    EXPECT_EQ(save_merge_mark(10), "");
    const std::string one = save_merge_new_mark(), two = save_merge_new_mark();
    EXPECT_TRUE(save_merge_is_mark(one)) << one;
    EXPECT_NE(one, two);
    // Each text misses the form of a mark in one way: empty, 15 digits, 17 digits, capital
    // letters, and a last letter that is no hex digit.
    for (const char* text :
         {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF", "0123456789abcdeg"})
        EXPECT_FALSE(save_merge_is_mark(text)) << text;
    io_state_reset();
}

TEST(SaveMerge, SpendsAreKeptOldestFirstUntilCleared) {
    io_state_reset();
    save_merge_add_spend({2, 1, 100});
    save_merge_add_spend({3, 1, 1000});
    ASSERT_EQ(save_merge_spends().size(), 2u);
    EXPECT_EQ(save_merge_spends()[1].value, 3u);
    EXPECT_FALSE(save_merge_spends()[0].given_back);
    // Written through the returned list, so the next call must hand out the same stored spends and
    // not a copy.
    save_merge_spends()[0].given_back = true;
    EXPECT_TRUE(save_merge_spends()[0].given_back);
    save_merge_clear_spends();
    EXPECT_TRUE(save_merge_spends().empty());
}

}  // namespace
