/*
 * Runs the headless out-of-memory handler in a child process and expects exit status 255, -1's low
 * byte.
 */
#include "engine/support/out_of_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadDeathTest, OutOfMemoryHeadlessExitsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            out_of_memory_set_headless(true);
            out_of_memory_handler(123);
        },
        testing::ExitedWithCode(255), "");
}

}  // namespace
