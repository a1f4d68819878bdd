// Test entry: headless video and silent audio unless the caller chose otherwise.
#include <AL/alut.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/runner/engine_reset.h"
#include "tests/engine/harness/process_progress.h"

// Leaks inside the system's software OpenGL driver are not ours to mend; the leak checker of the
// sanitizer build skips them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libgallium\n";
}

// The sanitizer's tracking of dynamically allocated thread-local storage goes wrong once libraries
// with such storage have been loaded and unloaded (drivers, extension libraries), and the leak
// checker then crashes at exit; static thread-local storage is still scanned.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Repeats every failure after the run, with its messages, so that a failing test is named at the
// end of the output, below whatever the code under test printed while it ran.
class FailureSummary : public testing::EmptyTestEventListener {
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (unit.failed_test_count() == 0) return;
        std::printf("\nFailed tests:\n");
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const testing::TestInfo& test = *suite.GetTestInfo(t);
                if (!test.should_run() || !test.result()->Failed()) continue;
                std::printf("[  FAILED  ] %s.%s\n", suite.name(), test.name());
                const testing::TestResult& result = *test.result();
                for (int p = 0; p < result.total_part_count(); ++p) {
                    const testing::TestPartResult& part = result.GetTestPartResult(p);
                    if (!part.failed()) continue;
                    std::printf("%s:%d\n%s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                                part.message());
                }
            }
        }
        std::fflush(stdout);
    }
};

// Ends the run when one test case stops advancing or outlasts its limit, naming it and showing where
// every thread waits, so that a hang fails within minutes and says where. Both count processor
// time, not wall time (tests/engine/harness/process_progress.h): a case is hung when neither this
// program's main thread nor any program it started used a second of processor time in
// TEST_STALL_SECONDS (120 by default, and in proportion for another), or once they used TEST_CASE_SECONDS
// (300) on it. What the watching thread reads lives as long as the process: the thread is never joined.
struct HangWatchState {
    double limit = 300;
    harness::StallWatch stall;
    harness::TreeProgress progress;
    std::mutex lock;
    std::string name;
    double started_at = 0;  // the progress when the case started
    bool running = false;
};
HangWatchState* g_hangWatch = nullptr;

// Every run of this program keeps its temporary files in a folder of its own, removed when it ends,
// also when a case is stopped.
std::string* g_privateTemp = nullptr;

void MakePrivateTemp() {
    const char* parent = std::getenv("TMPDIR");
    std::string pattern =
        std::string(parent != nullptr && *parent != '\0' ? parent : "/tmp") + "/test_run_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    // Tests that run the program as another account reach their folders through this one.
    ::chmod(pattern.c_str(), 0711);
    g_privateTemp = new std::string(pattern);
    setenv("TMPDIR", g_privateTemp->c_str(), 1);
}

void RemovePrivateTemp() {
    if (g_privateTemp == nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(*g_privateTemp, ignored);
}

// The debugger's backtrace of every thread, where one is installed; given a minute at most.
void ShowThreadStacks() {
    const std::string pid = std::to_string(getpid());
    const char* argv[] = {"gdb",  "-batch", "-nx", "-p", pid.c_str(), "-ex", "thread apply all bt 30",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, "gdb", &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
        int status = 0;
        for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
            if (waited == 600) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Why the running case counts as hung, or "" while it advances.
std::string HangReason(HangWatchState& watch) {
    const double now = watch.progress.Seconds();
    char reason[160] = "";
    if (now - watch.started_at >= watch.limit)
        std::snprintf(reason, sizeof reason, "used more than %.0f s of processor time", watch.limit);
    else if (watch.stall.Stalled(now, std::chrono::steady_clock::now()))
        std::snprintf(reason, sizeof reason, "made no progress for %.0f s (%.1f s of processor time in all)",
                      watch.stall.limit(), now - watch.started_at);
    return reason;
}

void WatchForHangs() {
    HangWatchState& watch = *g_hangWatch;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::string name, reason;
        {
            std::lock_guard<std::mutex> hold(watch.lock);
            if (!watch.running) continue;
            reason = HangReason(watch);
            if (reason.empty()) continue;
            name = watch.name;
        }
        std::fprintf(stderr, "\n[  HUNG    ] %s %s; where the threads wait:\n", name.c_str(), reason.c_str());
        std::fflush(stderr);
        ShowThreadStacks();
        std::fprintf(stderr, "[  FAILED  ] %s: stopped: it %s\n", name.c_str(), reason.c_str());
        std::fflush(stderr);
        for (pid_t child : harness::Descendants(getpid())) kill(child, SIGKILL);
        RemovePrivateTemp();
        std::_Exit(3);
    }
}

class HangWatch : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard<std::mutex> hold(g_hangWatch->lock);
        g_hangWatch->name = std::string(test.test_suite_name()) + "." + test.name();
        g_hangWatch->started_at = g_hangWatch->progress.Seconds();
        g_hangWatch->stall.Start(g_hangWatch->started_at, std::chrono::steady_clock::now());
        g_hangWatch->running = true;
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard<std::mutex> hold(g_hangWatch->lock);
        g_hangWatch->running = false;
    }
};

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Windows made by other tests never have focus; pads and joysticks must report anyway.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    // The software GL driver and the EGL library that loads it stay mapped until the process ends,
    // even once the last window that used them is closed: what they leak is then reported with
    // their names, which the suppressions above match, instead of as an unknown module.
    for (const char* library : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libEGL_mesa.so.0"})
        dlopen(library, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    // A forked child of a process whose graphics driver and audio threads run can hang in their
    // exit handlers: every death test runs in a fresh process instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new FailureSummary);
    MakePrivateTemp();
    g_hangWatch = new HangWatchState;
    if (const char* limit = std::getenv("TEST_CASE_SECONDS")) g_hangWatch->limit = std::atof(limit);
    if (const char* limit = std::getenv("TEST_STALL_SECONDS"))
        g_hangWatch->stall = harness::StallWatch(std::atof(limit));
    testing::UnitTest::GetInstance()->listeners().Append(new HangWatch);
    std::thread(WatchForHangs).detach();
    const int result = RUN_ALL_TESTS();
    // What the last cases left loaded is released as the program releases it at its end, before
    // the static records that hold it go. Threads of the audio library and of device hot-plugging
    // end before the process does, so the sanitizer build's leak checker does not stop the process
    // while they are exiting.
    engine_reset();
    alutExit();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC);
    RemovePrivateTemp();
    return result;
}
