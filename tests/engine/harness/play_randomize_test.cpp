// randomize in a play harness run: the same seeds in every run of a script, still a new one at
// each call.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/command_line.h"
#include "engine/function/function_maths.h"
#include "engine/harness/play_harness.h"

namespace {

// The seeds of randomize called twice at step 3 and once at step 7 of a run with a step limit.
std::vector<uint32_t> SeedsOfARun() {
    CommandLine_Options().steps = 10;
    EXPECT_TRUE(PlayHarness_Begin());
    std::vector<uint32_t> seeds;
    for (int step = 1; step <= 7; ++step) {
        PlayHarness_StepBegin();
        if (step == 3) {
            seeds.push_back(randomize_direct());
            seeds.push_back(randomize_direct());
        }
        if (step == 7) seeds.push_back(randomize_direct());
        PlayHarness_StepEnd();
    }
    PlayHarness_Finish();
    CommandLine_Options().steps = 0;
    return seeds;
}

TEST(PlayHarnessRandomize, EveryRunOfAScriptDrawsTheSameSeeds) {
    const std::vector<uint32_t> first = SeedsOfARun();
    EXPECT_EQ(SeedsOfARun(), first);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
}

}  // namespace
