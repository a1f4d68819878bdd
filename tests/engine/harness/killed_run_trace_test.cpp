// A drawn run of the real program killed outright while it plays leaves a trace of every step it
// finished: each step reaches the file at its end, whole.

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

constexpr int kKillStep = 40;

TEST(KilledRunTrace, ADrawnRunKilledAtAKnownStepLeavesEveryStepBeforeItWhole) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "killed_trace_XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const fs::path trace = fs::path(folder) / "trace.txt";

    harness::RunOptions options;
    options.drawn = true;
    options.tracePath = trace.string();
    options.steps = 100000;
    // One line a step: a block written only when full would leave the file far behind the run.
    for (int step = 1; step <= 3000; ++step) options.script += std::to_string(step) + " watch global.score\n";
    const std::string seen = "watch " + std::to_string(kKillStep) + " ";
    options.stopSignal = SIGKILL;
    options.stopWhen = [&] { return harness::ReadWholeFile(trace).find(seen) != std::string::npos; };
    options.timeLimit = std::chrono::minutes(3);
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, -1) << "the run ended by itself\n" << run.output;

    const std::string text = harness::ReadWholeFile(trace);
    fs::remove_all(folder);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last step is cut:\n"
                                 << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    // The steps' lines follow each other from the first, up to the step seen before the kill.
    std::istringstream lines(text);
    std::string line;
    int expected = 1;
    while (std::getline(lines, line)) {
        if (line.rfind("watch ", 0) != 0) continue;
        if (!lines.eof()) {
            EXPECT_EQ(line.rfind("watch " + std::to_string(expected) + " global.score ", 0), 0u) << line;
        }
        ++expected;
    }
    EXPECT_GE(expected - 1, kKillStep - 1) << text;
}

}  // namespace
