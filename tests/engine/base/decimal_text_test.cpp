/*
 * Reads a table of texts as integers: blanks and one sign may lead, reading stops at the first
 * other character, no digits give 0, and overflow clamps to the int32 limits.
 */
#include "engine/base/decimal_text.h"

#include <gtest/gtest.h>

TEST(DecimalText, ReadsLeadingDecimalNumbers) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"10", 10},
        {"  -5", -5},
        {"+7x", 7},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {"12 34", 12},
        {"- 3", 0},
        {"0x1F", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"\t42", 42},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalText_ToInt(c.text), c.value) << (c.text ? c.text : "null");
}
