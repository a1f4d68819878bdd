// The game's end, from its last step to the exit, ends within its deadline whatever the wall clock
// does: the wall clock of the real program is stepped back an hour as it runs (the preloaded
// clock_step library), with no sound device (OpenAL's device without sound, which counts its
// samples from the wall clock). The run ends in order where nothing holds it, else at the deadline
// with a line on standard error; it is never left running.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"

namespace {

TEST(ExitDeadlineRun, TheEndEndsWithinItsDeadlineWhenTheWallClockStepsBack) {
    if (test_paths::kAddressSanitizer)
        GTEST_SKIP() << "the clock library cannot be preloaded before the sanitizer's runtime";
    const struct {
        const char* name;
        const char* step;  // seconds
        int signal;        // sent once the game runs, which then runs without a step limit
        int inOrder;       // the exit code of an end in order
        const char* late;  // the line of an end at the deadline
    } cases[] = {
        {"the clock as it is", "0", 0, 0, nullptr},
        {"an hour back, the last step reached", "-3600", 0, 0,
         "The game did not end within 5 s of its last step; the process ends now\n"},
        {"an hour back, one SIGTERM", "-3600", SIGTERM, 128 + SIGTERM,
         "Stopped by a signal before the game could end in order\n"},
    };
    std::vector<harness::RunOptions> runs;
    for (const auto& c : cases) {
        harness::RunOptions options;
        options.script = "1 watch global.main_dir\n";
        options.steps = c.signal != 0 ? 0 : 60;
        options.stopSignal = c.signal;
        options.stopAfterMilliseconds = 1500;
        options.environment = {"ALSOFT_DRIVERS=null", std::string("LD_PRELOAD=") + CLOCK_STEP_PATH,
                               std::string("CLOCK_STEP_SECONDS=") + c.step};
        // Well past the deadline: a run held at its end fails here, not at the suite's limit.
        options.timeLimit = std::chrono::seconds(60);
        runs.push_back(options);
    }
    const std::vector<harness::RunResult> results = harness::RunTogether(runs);
    for (size_t k = 0; k < results.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        const harness::RunResult& run = results[k];
        ASSERT_FALSE(run.stoppedAtTimeLimit) << run.output;
        if (run.exitCode == cases[k].inOrder && run.trace.find("\nend ") != std::string::npos) {
            EXPECT_NE(run.trace.find("watch 1 global.main_dir"), std::string::npos) << run.trace;
            continue;
        }
        // Ended at the deadline: said once.
        ASSERT_NE(cases[k].late, nullptr) << run.exitCode << "\n" << run.output;
        EXPECT_EQ(run.exitCode, cases[k].signal != 0 ? 128 + cases[k].signal : 1) << run.output;
        EXPECT_EQ(harness::CountOf(run.output, cases[k].late), 1u) << run.output;
    }
}

}  // namespace
