#include "engine/run/main_loop.h"

#include <gtest/gtest.h>

namespace {

struct SleepCase {
    int32_t rate;
    int64_t elapsed, sleep;
};

TEST(MainLoop, SleepIsTheRestOfTheFrameCappedAtOneSecond) {
    const SleepCase cases[] = {
        {60, 10000, 6666},  // 16666.67 - 10000, truncated
        {60, 20000, 0},     // overran: no wait
        {1, 0, 1000000},    // speed 1 (a speed of 0 is written back as 1)
        {1, -5000000, 1000000}, {30, 0, 33333},
    };
    for (const SleepCase& c : cases) EXPECT_EQ(frame_sleep_time(c.rate, c.elapsed), c.sleep) << c.rate;
}

}  // namespace
