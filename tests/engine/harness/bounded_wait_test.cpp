// The tests' bounded waits: what comes late is still waited for, what never comes fails within the
// bound naming it, and the thread, child process or run waited on is ended rather than left hanging.

#include "tests/engine/harness/bounded_wait.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/engine/harness/child_test_run.h"
#include "tests/engine/harness/run_game.h"

namespace {

using std::chrono::milliseconds;

TEST(BoundedWait, WhatComesLateIsWaitedForAndWhatNeverComesFailsNamingIt) {
    std::atomic<bool> ready{false};
    std::thread late([&] {
        std::this_thread::sleep_for(milliseconds(300));
        ready = true;
    });
    int steps = 0;
    EXPECT_TRUE(harness::WaitUntil(
        "the late flag", [&] { return ready.load(); }, [&] { ++steps; }));
    late.join();
    EXPECT_GT(steps, 1);

    const ::testing::AssertionResult never = harness::WaitUntil(
        "the answer that never comes", [] { return false; }, {}, milliseconds(200));
    EXPECT_FALSE(never);
    EXPECT_NE(std::string(never.message()).find("gave up waiting for the answer that never comes"),
              std::string::npos)
        << never.message();
}

TEST(BoundedWait, AChildThatDoesNotEndIsKilledAndReaped) {
    const pid_t quick = fork();
    ASSERT_GE(quick, 0);
    if (quick == 0) _exit(7);
    int status = 0;
    ASSERT_TRUE(harness::WaitForChild(quick, "the quick child", &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);

    const pid_t stuck = fork();
    ASSERT_GE(stuck, 0);
    if (stuck == 0) {
        pause();
        _exit(0);
    }
    const ::testing::AssertionResult ended =
        harness::WaitForChild(stuck, "the stuck child", &status, milliseconds(200));
    EXPECT_FALSE(ended);
    EXPECT_NE(std::string(ended.message()).find("the stuck child"), std::string::npos) << ended.message();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    errno = 0;
    EXPECT_EQ(waitpid(stuck, &status, WNOHANG), -1);  // already reaped
    EXPECT_EQ(errno, ECHILD);
}

// A thread blocked opening a FIFO that nobody writes: the watchdog fails the test naming the wait
// and opens the other end, so that the thread goes on and can be joined.
TEST(BoundedWait, AWatchdogUnblocksAnOpenOfAFifoAndFailsNamingIt) {
    const std::string fifo = testing::TempDir() + "bounded_wait_" + std::to_string(getpid()) + ".fifo";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::atomic<bool> opened{false};
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            const harness::Watchdog watch("the reader of the FIFO", harness::OpenBothEnds({fifo}),
                                          milliseconds(200));
            const int fd = open(fifo.c_str(), O_RDONLY);
            opened = fd >= 0;
            if (fd >= 0) close(fd);
        },
        "gave up waiting for the reader of the FIFO");
    EXPECT_TRUE(opened);
    std::remove(fifo.c_str());
}

TEST(BoundedWait, AWatchdogOfATestThatEndsInTimeStaysQuiet) {
    int unblocked = 0;
    {
        const harness::Watchdog watch("nothing", [&] { ++unblocked; });
    }
    EXPECT_EQ(unblocked, 0);
}

TEST(BoundedWait, CommandsPastTheirTimeLimitAreStoppedAndNamed) {
    int status = std::system(harness::WithTimeLimit("sh -c 'exit 3'", std::chrono::seconds(30)).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_NONFATAL_FAILURE(
        {
            status = std::system(harness::WithTimeLimit("sleep 60", std::chrono::seconds(1)).c_str());
            EXPECT_TRUE(harness::StoppedAtTimeLimit(status, "the sleeper", std::chrono::seconds(1)));
        },
        "the sleeper was killed: it did not end within its time limit of 1 s");
    EXPECT_FALSE(harness::StoppedAtTimeLimit(0, "a command that ended", std::chrono::seconds(1)));
}

// The child run goes on past its limit: a test run again in a child of its own that never ends.
TEST(BoundedWait, AChildTestRunPastItsLimitIsKilledAndSaysSo) {
    if (std::getenv("BOUNDED_WAIT_CHILD") != nullptr) {
        pause();
        return;
    }
    char exe[4096];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(length, 0);
    exe[length] = '\0';
    harness::ChildTestRun run;
    EXPECT_NONFATAL_FAILURE(
        run = harness::RunTestInChild(exe, "BoundedWait.AChildTestRunPastItsLimitIsKilledAndSaysSo",
                                      "BOUNDED_WAIT_CHILD", "", std::chrono::seconds(1)),
        "did not end within its time limit of 1 s");
    EXPECT_TRUE(run.stoppedAtTimeLimit);
    EXPECT_NE(run.output.find("was killed at its time limit of 1 s"), std::string::npos) << run.output;
}

// A run of the program that does not end (here a stand-in that sleeps) is killed at its limit, and
// its result and output say so.
TEST(BoundedWait, AHarnessRunPastItsTimeLimitIsKilledAndSaysSo) {
    harness::RunOptions options;
    options.program = HARNESS_GAME_PATH;
    options.wrapper = {"/bin/sh", "-c", "exec sleep 600", "sh"};
    options.timeLimit = std::chrono::seconds(1);
    harness::RunResult run;
    EXPECT_NONFATAL_FAILURE(run = harness::Run(options),
                            "The run was killed: it did not end within its time limit of 1 s");
    EXPECT_TRUE(run.stoppedAtTimeLimit);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_NE(run.output.find("did not end within its time limit of 1 s"), std::string::npos) << run.output;
}

}  // namespace
