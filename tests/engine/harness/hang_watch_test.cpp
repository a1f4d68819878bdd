// The test programs' watch over their cases: one that stops advancing is stopped and named, with
// what it started and its temporary files gone; one that advances slowly runs to its end.
#include <gtest/gtest.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/harness/child_test_run.h"

extern char** environ;

namespace {

const char* const kModeVariable = "HANG_WATCH_MODE";

// Run in a child of its own: behaves as the mode asks; in the suite's own run it does nothing.
TEST(HangWatch, DISABLED_ChildCase) {
    const char* mode = std::getenv(kModeVariable);
    if (mode == nullptr) return;
    const std::string asked = mode;
    using Clock = std::chrono::steady_clock;
    if (asked == "sleep") {
        // A program of its own that sleeps too, and a file in the temporary folder.
        std::ofstream(std::filesystem::temp_directory_path() / "left_behind") << "x";
        std::ofstream(std::getenv("HANG_WATCH_TEMP_NOTE")) << std::filesystem::temp_directory_path().string();
        pid_t child = 0;
        const char* argv[] = {"sleep", "1000", nullptr};
        posix_spawnp(&child, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ);
        std::ofstream(std::string(std::getenv("HANG_WATCH_TEMP_NOTE")) + ".child") << child;
        for (;;) pause();
    }
    if (asked == "spin")
        for (volatile bool spinning = true; spinning;) {
        }
    if (asked == "slow") {
        // Half the processor for ten seconds, as on a machine shared with another busy program.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            const auto busy = Clock::now() + std::chrono::milliseconds(20);
            while (Clock::now() < busy) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

// This program again on the child case alone, in the mode given, with the limits given.
harness::ChildTestRun RunChild(const std::string& mode, const std::string& limits) {
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return {};
    exe[length] = '\0';
    const std::chrono::seconds bound(90);
    const std::string command = harness::WithTimeLimit(
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " + std::string(kModeVariable) + "=" + mode + " " +
            limits + " " + harness::ShellWord(exe) +
            " --gtest_also_run_disabled_tests --gtest_filter=HangWatch.DISABLED_ChildCase 2>&1",
        bound);
    harness::ChildTestRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.output.append(chunk, got);
    run.status = pclose(pipe);
    run.stoppedAtTimeLimit = harness::StoppedAtTimeLimit(run.status, "the child case", bound);
    return run;
}

TEST(HangWatch, ACaseThatStopsAdvancingIsStoppedAndNamedWithWhatItStartedAndItsFiles) {
    const std::string note = (std::filesystem::temp_directory_path() / "hang_watch_note").string();
    setenv("HANG_WATCH_TEMP_NOTE", note.c_str(), 1);
    const harness::ChildTestRun run = RunChild("sleep", "TEST_STALL_SECONDS=6");
    unsetenv("HANG_WATCH_TEMP_NOTE");
    ASSERT_FALSE(run.stoppedAtTimeLimit) << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 3) << run.output;
    EXPECT_NE(run.output.find("[  HUNG    ] HangWatch.DISABLED_ChildCase made no progress for 6 s"),
              std::string::npos)
        << run.output;
    std::string temp;
    std::ifstream in(note);
    std::getline(in, temp);
    ASSERT_FALSE(temp.empty());
    EXPECT_FALSE(std::filesystem::exists(temp)) << temp;
    pid_t child = 0;
    std::ifstream(note + ".child") >> child;
    ASSERT_GT(child, 0);
    EXPECT_TRUE(
        harness::WaitUntil("the stopped case's own program to end", [&] { return kill(child, 0) != 0; }));
}

TEST(HangWatch, ACaseThatUsesItsProcessorTimeIsStopped) {
    const harness::ChildTestRun run = RunChild("spin", "TEST_CASE_SECONDS=2");
    ASSERT_FALSE(run.stoppedAtTimeLimit) << run.output;
    EXPECT_NE(
        run.output.find("[  HUNG    ] HangWatch.DISABLED_ChildCase used more than 2 s of processor time"),
        std::string::npos)
        << run.output;
}

// Slower than its stall limit in wall time, but advancing all the while.
TEST(HangWatch, ACaseThatAdvancesSlowlyRunsToItsEnd) {
    const harness::ChildTestRun run = RunChild("slow", "TEST_STALL_SECONDS=6");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("HUNG"), std::string::npos) << run.output;
}

}  // namespace
