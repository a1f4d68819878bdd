// A run a test holds stopped is not hung up when the process group of the program that started it
// is left orphaned meanwhile (the shell that started the tests gone): the kernel hangs up such a
// group's stopped processes, and a run would end by the signal instead of playing its steps.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/engine/harness/run_game.h"

namespace {

namespace fs = std::filesystem;

// The starter (a child of this program) makes a group of its own, starts the run there and stops
// it; once told, the starter's parent ends, which leaves the starter's group orphaned with the run
// inside it or beside it. The starter then lets the run go on and writes its wait status (-1: it
// was never stopped or not waited for) to the pipe.
[[noreturn]] void StartStopAndReport(const fs::path& folder, int told_fd, int result_fd) {
    ::setpgid(0, 0);
    harness::RunOptions options;
    options.program = HARNESS_GAME_PATH;
    options.steps = 30;
    const std::string program = harness::detail::PrepareFolder(options, folder);
    harness::RunResult result;
    std::vector<harness::detail::Started> runs = {
        harness::detail::Spawn(options, folder, program, "", &result)};
    int status = -1;
    if (runs[0].pid > 0 && ::kill(runs[0].pid, SIGSTOP) == 0 && harness::WaitStopped(runs[0].pid)) {
        const pid_t parent = ::getppid();
        (void)!::write(told_fd, "s", 1);
        while (::getppid() == parent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A hang-up, had there been one, is sent at once; the run takes it before it goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(runs[0].pid, SIGCONT);
        harness::detail::WaitAll({&options}, &runs);
        if (runs[0].done && !runs[0].timedOut) status = runs[0].status;
    }
    (void)!::write(result_fd, &status, sizeof status);
    _exit(0);
}

TEST(StoppedRunHangUp, ARunHeldStoppedWhileItsStartersGroupIsOrphanedPlaysOnWhenLetGo) {
    std::string pattern = (fs::temp_directory_path() / "stopped_run_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    int told[2], result[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t middle = ::fork();
    ASSERT_GE(middle, 0);
    if (middle == 0) {
        ::close(result[0]);
        const pid_t starter = ::fork();
        if (starter == 0) {
            ::close(told[0]);
            StartStopAndReport(folder, told[1], result[1]);
        }
        // Ends once the run is stopped (or the starter has gone), and the starter's group is
        // orphaned then.
        ::close(told[1]);
        ::close(result[1]);
        char byte = 0;
        (void)!::read(told[0], &byte, 1);
        _exit(0);
    }
    ::close(told[0]);
    ::close(told[1]);
    ::close(result[1]);
    int middle_status = 0;
    ::waitpid(middle, &middle_status, 0);
    // The starter is not this program's child: its answer comes by the pipe.
    pollfd answer = {result[0], POLLIN, 0};
    ASSERT_EQ(::poll(&answer, 1, 120000), 1) << "the starter never answered";
    int status = -1;
    ASSERT_EQ(::read(result[0], &status, sizeof status), ssize_t(sizeof status));
    ::close(result[0]);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ASSERT_NE(status, -1) << "the run was never held stopped, or never ended";
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "the held run was hung up";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
