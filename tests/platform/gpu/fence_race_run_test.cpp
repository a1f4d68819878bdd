// The software GL driver's rasteriser threads and the drawing thread: a drawn run of the real
// program with the driver's threads, each made to hold a signalled fence's lock for half a
// millisecond (which without the device's own hold on the fences frees several of them under a
// thread's lock in a few hundred steps, and often crashes), frees none.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(FenceRaceRun, NoFenceIsFreedUnderARasteriserThreadsLockInADrawnRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the watch library cannot be preloaded before the sanitizer's runtime";
#endif
    harness::RunOptions options;
    options.drawn = true;
    options.steps = 300;
    options.wrapper = {"/usr/bin/env", std::string("LD_PRELOAD=") + FENCE_WATCH_PATH,
                       "FENCE_WATCH_DELAY_US=500", "LP_NUM_THREADS=2"};
    // The intro skipped and the title menu's start chosen.
    options.script = "5 press z\n8 release z\n30 press z\n33 release z\n";
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "fence watch: lock destroyed while another thread holds it"), 0u)
        << run.output;
    EXPECT_NE(run.trace.find("\nend 300\n"), std::string::npos) << run.trace;
}

}  // namespace
