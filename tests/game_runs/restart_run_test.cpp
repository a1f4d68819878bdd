// F2 restarts of the real program, headless: each one ends the game and boots it again from the
// first room, and a hundred of them keep no more memory than two.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

// Past the renderer's first display set-up (eleven steps after its boot).
constexpr int kStepsApart = 15;

// F2 tapped the given number of times, the given number of steps apart.
harness::RunResult Restarts(int count, int steps_apart = kStepsApart) {
    harness::RunOptions options;
    for (int k = 0; k < count; ++k) {
        const int at = 5 + k * steps_apart;
        options.script += std::to_string(at) + " press vk_f2\n" + std::to_string(at + 2) + " release vk_f2\n";
    }
    options.steps = 5 + count * steps_apart + 5;
    // A machine without a sound device: the audio never opens. In a sanitizer build the blocks the
    // address sanitizer holds back after their release (up to 256 MB) are not the program's: it holds
    // back a few.
    options.environment = {"ALSOFT_DRIVERS=none",
                           std::string(harness::kRunSanitizerOptions) + ":quarantine_size_mb=16"};
    return harness::Run(options);
}

int Boots(const std::string& trace) {
    int boots = 0;
    for (size_t at = trace.find(" rm_init\n"); at != std::string::npos; at = trace.find(" rm_init\n", at + 1))
        ++boots;
    return boots;
}

TEST(RestartRun, AHundredRestartsKeepNoMoreMemoryThanTwo) {
    const harness::RunResult two = Restarts(2), hundred_and_two = Restarts(102);
    ASSERT_EQ(two.exitCode, 0) << two.output;
    ASSERT_EQ(hundred_and_two.exitCode, 0) << hundred_and_two.output;
    EXPECT_EQ(Boots(two.trace), 3);
    EXPECT_EQ(Boots(hundred_and_two.trace), 103);
    ASSERT_GT(two.peakMemoryKilobytes, 0);
    // Each restart kept the holes of the tables the ended game freed resident: about 1.8 MB a
    // restart, 175 MB over the hundred.
    const long growth = hundred_and_two.peakMemoryKilobytes - two.peakMemoryKilobytes;
    EXPECT_LT(growth, 16 * 1024) << "peak resident memory " << two.peakMemoryKilobytes
                                 << " kB after 2 restarts, " << hundred_and_two.peakMemoryKilobytes
                                 << " kB after 102";
}

TEST(RestartRun, RestartsBeforeTheRenderersDisplaySetUpKeepNoMemory) {
    // Six steps apart: each boot's renderer is restarted before its first display set-up.
    const harness::RunResult two = Restarts(2, 6), hundred_and_two = Restarts(102, 6);
    ASSERT_EQ(two.exitCode, 0) << two.output;
    ASSERT_EQ(hundred_and_two.exitCode, 0) << hundred_and_two.output;
    EXPECT_EQ(Boots(hundred_and_two.trace), 103);
    const long growth = hundred_and_two.peakMemoryKilobytes - two.peakMemoryKilobytes;
    EXPECT_LT(growth, 16 * 1024) << "peak resident memory " << two.peakMemoryKilobytes
                                 << " kB after 2 restarts, " << hundred_and_two.peakMemoryKilobytes
                                 << " kB after 102";
}

}  // namespace
