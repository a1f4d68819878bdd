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

    save_merge_note_value(3, 250.5);
    save_merge_note_value(1, -1);
    save_merge_add_row({2, "ABC", {4, 1, 90000}});
    save_merge_add_row({0, "XYZ", {1, 2, 10}});
    save_merge_set_replaces(true);
    EXPECT_EQ(save_merge_value(3), 250.5);
    EXPECT_EQ(save_merge_value(1), -1);
    EXPECT_EQ(save_merge_value(2), 0) << "a value between noted ones was never noted";
    EXPECT_EQ(save_merge_value(4), 0);
    ASSERT_EQ(save_merge_rows().size(), 2u);
    EXPECT_EQ(save_merge_rows()[0].text, "ABC") << "oldest first";
    EXPECT_EQ(save_merge_rows()[0].numbers[2], 90000);
    EXPECT_EQ(save_merge_rows()[1].table, 0);
    EXPECT_TRUE(save_merge_replaces());
    save_merge_clear_rows();
    EXPECT_TRUE(save_merge_rows().empty());
    EXPECT_TRUE(save_merge_replaces()) << "clearing the rows leaves the replace";

    save_merge_add_row({1, "DEF", {1, 1, 1}});
    io_state_reset();
    EXPECT_EQ(save_merge_value(3), 0);
    EXPECT_TRUE(save_merge_rows().empty());
    EXPECT_FALSE(save_merge_replaces());
}

}  // namespace
