/*
 * Checks a growing text buffer: Reserve sets the capacity, while Printf and Append write behind
 * the content and keep the length. The capacity stays above the length, since the closing NUL
 * needs a byte of its own. Each test ends with TextBuilder_Free, which releases the block and sets
 * the fields back to empty.
 */
#include "engine/base/text_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(TextBuilderTest, ReserveGrowsByHalf) {
    struct Case {
        int32_t capacity, length, extra, expected;
    };
    // The new capacity is one and a half times the larger of the old capacity and length + extra,
    // rounded down: 90 + 50 = 140 gives 210, and 1 gives 1. In the second case 15 bytes would fit
    // into 100, yet Reserve still grows to 150.
    for (const Case& c :
         {Case{0, 0, 16, 24}, Case{100, 10, 5, 150}, Case{100, 90, 50, 210}, Case{0, 0, 1, 1}}) {
        TextBuilder builder;
        if (c.capacity != 0) builder.buffer = static_cast<char*>(std::calloc(size_t(c.capacity), 1));
        builder.capacity = c.capacity;
        builder.length = c.length;
        TextBuilder_Reserve(&builder, c.extra);
        EXPECT_EQ(builder.capacity, c.expected) << c.capacity << " " << c.length << " " << c.extra;
        TextBuilder_Free(&builder);
    }
}

TEST(TextBuilderTest, PrintfAppendsAndGrows) {
    TextBuilder builder;
    EXPECT_TRUE(TextBuilder_Printf(&builder, "frame %d", 12));
    EXPECT_STREQ(builder.buffer, "frame 12");
    EXPECT_EQ(builder.length, 8);
    std::string expected = "frame 12";
    const std::string wide(300, 'w');
    for (int i = 0; i < 5; ++i) {
        // Each round adds 303 characters to the first 8, so the buffer has to grow while it keeps
        // what is already there.
        EXPECT_TRUE(TextBuilder_Printf(&builder, "|%s|%d", wide.c_str(), i));
        expected += "|" + wide + "|" + std::to_string(i);
    }
    EXPECT_EQ(std::string(builder.buffer), expected);
    EXPECT_EQ(builder.length, int32_t(expected.size()));
    EXPECT_LT(builder.length, builder.capacity);
    TextBuilder_Free(&builder);
    EXPECT_EQ(builder.buffer, nullptr);
    EXPECT_EQ(builder.capacity, 0);
    EXPECT_EQ(builder.length, 0);
}

TEST(TextBuilderTest, AppendCopiesTextsBehindTheContentAndGrowsWhenFull) {
    TextBuilder builder;
    // Null leaves the builder without a buffer, whereas the empty text makes one that holds just
    // the NUL.
    TextBuilder_Append(&builder, nullptr);
    EXPECT_EQ(builder.buffer, nullptr);
    TextBuilder_Append(&builder, "");
    ASSERT_NE(builder.buffer, nullptr);
    EXPECT_STREQ(builder.buffer, "");
    std::string expected;
    for (const char* part : {"Step", " ", "Draw", "0123456789abcdefghijklmnopqrstuvwxyz"}) {
        TextBuilder_Append(&builder, part);
        expected += part;
        ASSERT_STREQ(builder.buffer, expected.c_str());
        EXPECT_EQ(builder.length, int32_t(expected.size()));
        EXPECT_LT(builder.length, builder.capacity);
    }
    TextBuilder_Append(&builder, nullptr);
    EXPECT_EQ(builder.length, int32_t(expected.size()));
    TextBuilder_Free(&builder);
}

}  // namespace
