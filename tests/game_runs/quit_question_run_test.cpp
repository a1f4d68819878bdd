// The quit question on a real display: the system's message box (or the dialog window of our own
// where the system shows none) waits for its answer, and a signal still ends the game in order.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/platform/window/box_answerer.h"
// Last: the X headers define short macro names. The box is in another process here, so this test
// may look at the display itself.
#ifdef TEST_HAVE_X11
#include "tests/xvfb/x_windows.h"
#endif

namespace {

#ifdef TEST_HAVE_X11
// The game's name titles its window and its question boxes alike: a second window of that title is
// the question.
constexpr const char* kQuestionTitle = "Skyward Barrage";

TEST(QuitQuestionRun, TermAndInterruptWhileTheQuestionWaitsEndTheGameInOrder) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        xwindows::DisplayConnection display;
        ASSERT_NE(display.get(), nullptr);
        harness::RunOptions options;
        options.drawn = true;
        options.ownProgramFolder = true;
        options.script = "20 press vk_escape\n22 release vk_escape\n";
        options.steps = 100000000;  // far more than the game reaches before the signal
        options.stopSignal = signal;
        // Sent once the question is on the display, or after a minute without it (which fails below).
        std::atomic<bool> seen{false};
        const auto started = std::chrono::steady_clock::now();
        options.stopWhen = [&] {
            if (xwindows::windows_titled(display.get(), kQuestionTitle).size() >= 2) seen = true;
            return seen || std::chrono::steady_clock::now() - started > box_answerer::kBoxWait;
        };
        const harness::RunResult run = harness::Run(options);
        EXPECT_TRUE(seen) << "the quit question \"" << kQuestionTitle << "\" never appeared\n" << run.output;
        EXPECT_EQ(run.exitCode, 128 + signal) << run.output;
        EXPECT_EQ(run.output.find("Stopped by a signal before the game could end in order"),
                  std::string::npos)
            << run.output;
        const bool ended = run.trace.rfind("end ", 0) == 0 || run.trace.find("\nend ") != std::string::npos;
        EXPECT_TRUE(ended) << run.trace;
        for (const auto& [name, bytes] : run.savedFiles)
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
}
#endif

}  // namespace
