#pragma once
// Waits of the tests on threads, sockets, files and child processes: each gives up after a bound
// sized to a loaded two-core machine and fails with what it waited for.
//
//   ASSERT_TRUE(harness::WaitUntil("the server's reply", [&] { return client.readable(); }, serve));

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace harness {

// How long a test waits for something that normally comes within a second or two.
inline constexpr std::chrono::seconds kWaitBound{30};

// Runs `step` (when given) and checks `done` until it holds or `bound` has passed; the failure
// names what was awaited and how long.
inline ::testing::AssertionResult WaitUntil(const std::string& what, const std::function<bool()>& done,
                                            const std::function<void()>& step = {},
                                            std::chrono::milliseconds bound = kWaitBound,
                                            std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    const auto give_up = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (step) step();
        if (done()) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= give_up) break;
        std::this_thread::sleep_for(pause);
    }
    return ::testing::AssertionFailure()
           << "gave up waiting for " << what << " after "
           << std::chrono::duration_cast<std::chrono::seconds>(bound).count() << " s";
}

// Waits for the child process to end and gives its wait status; one still running after `bound`
// is killed and reaped, and the failure names it.
inline ::testing::AssertionResult WaitForChild(pid_t child, const std::string& what, int* status,
                                               std::chrono::milliseconds bound = kWaitBound) {
    pid_t done = 0;
    const ::testing::AssertionResult ended = WaitUntil(
        what + " (process " + std::to_string(child) + ") to end",
        [&] { return (done = ::waitpid(child, status, WNOHANG)) != 0; }, {}, bound,
        std::chrono::milliseconds(5));
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, status, 0);
        return ::testing::AssertionFailure() << ended.message() << "; it was killed";
    }
    if (done != child) return ::testing::AssertionFailure() << "waitpid failed for " << what;
    return ::testing::AssertionSuccess();
}

// The shell command run under timeout(1): asked to stop after `limit`, killed 10 s later if it
// goes on.
inline std::string WithTimeLimit(const std::string& command, std::chrono::seconds limit) {
    return "timeout --kill-after=10 " + std::to_string(limit.count()) + " " + command;
}

// Whether the wait status of a command run WithTimeLimit says that timeout(1) stopped it (124) or
// killed it (137); if so the test fails naming what it waited for.
inline bool StoppedAtTimeLimit(int status, const std::string& what, std::chrono::seconds limit) {
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 124 && WEXITSTATUS(status) != 137)) return false;
    ADD_FAILURE() << what << " was killed: it did not end within its time limit of " << limit.count() << " s";
    return true;
}

// While alive, watches the test: once `bound` has passed, it fails the test naming what the test
// waited for, then calls `unblock` every 10 ms until it is destroyed, so that a test stuck in a
// wait of its own thread goes on to its end.
class Watchdog {
public:
    Watchdog(std::string what, std::function<void()> unblock, std::chrono::milliseconds bound = kWaitBound)
        : what_(std::move(what)), unblock_(std::move(unblock)), thread_([this, bound] { Watch(bound); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch(std::chrono::milliseconds bound) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (changed_.wait_for(lock, bound, [this] { return ended_; })) return;
        ADD_FAILURE() << "gave up waiting for " << what_ << " after "
                      << std::chrono::duration_cast<std::chrono::seconds>(bound).count() << " s";
        while (!changed_.wait_for(lock, std::chrono::milliseconds(10), [this] { return ended_; })) unblock_();
    }

    std::string what_;
    std::function<void()> unblock_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false;
    std::thread thread_;
};

// Opens each FIFO from both ends and closes it again: an open of one that waits for its other end
// returns, and its reads then meet the end of the data.
inline std::function<void()> OpenBothEnds(std::vector<std::string> fifos) {
    return [fifos = std::move(fifos)] {
        for (const std::string& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    };
}

}  // namespace harness
