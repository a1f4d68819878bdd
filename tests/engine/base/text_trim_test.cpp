/*
 * Checks that trimming takes blanks, control characters and bytes from 0x80 up off both ends,
 * keeps inner blanks, and turns blank text into an empty copy, not null.
 */
#include "engine/base/text_trim.h"

#include <gtest/gtest.h>

#include "engine/base/memory_manager.h"

namespace {

TEST(TextTrimCopy, TrimsBlanksControlsAndHighBytes) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"  abc  ", "abc"},
        {"\t\r\nx y\x01", "x y"},
        {"\xe2\x80\x83word\xc2\xa0", "word"},
        {"   ", ""},
        {"", ""},
        {"a", "a"},
    };
    // Must start as null, because each call frees what it points to.
    char* destination = nullptr;
    for (const auto& c : cases) {
        text_trim_copy(&destination, c.text);  // frees the previous copy
        ASSERT_NE(destination, nullptr);
        EXPECT_STREQ(destination, c.trimmed);
    }
    MemFree(destination);
}

}  // namespace
