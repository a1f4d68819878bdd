// The quit question on a real display: the system's message box (or the dialog window of our own
// where the system shows none) takes the keyboard and waits for its answer, a key typed at it
// never reaches the game, and a signal still ends the game in order, the box with it. The "Code
// Error" box of a run-time error is kept above the game window and ends with the game alike.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/harness/bounded_wait.h"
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

// The parent process id and state letter of a process from /proc; false when it is gone.
bool ProcessStat(pid_t pid, pid_t* parent, char* state) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos || name_end + 4 > line.size()) return false;
    *state = line[name_end + 2];
    *parent = pid_t(std::atol(line.c_str() + name_end + 4));
    return true;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t up = 0;
        char state = 0;
        if (ProcessStat(pid_t(std::atol(name.c_str())), &up, &state) && up == parent)
            children.push_back(pid_t(std::atol(name.c_str())));
    }
    return children;
}

// The processes that the games this test started have started (the system's box is shown from
// one).
std::vector<pid_t> GamesChildren() {
    std::vector<pid_t> found;
    for (pid_t game : ChildrenOf(getpid()))
        for (pid_t child : ChildrenOf(game)) found.push_back(child);
    return found;
}

// Gone, or ended and not yet reaped.
bool Ended(pid_t pid) {
    pid_t up = 0;
    char state = 0;
    return !ProcessStat(pid, &up, &state) || state == 'Z' || state == 'X';
}

// The question's window: with the game window, two shown windows carry the title; the question's is
// the smaller one. None until both are shown: the box is made and titled before it is mapped, and
// the game window alone on the screen is no question.
Window QuestionWindow(Display* display) {
    Window smallest = 0;
    long smallestArea = 0;
    int shown = 0;
    for (Window window : xwindows::windows_titled(display, kQuestionTitle)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        ++shown;
        const long area = long(attributes.width) * attributes.height;
        if (smallest == 0 || area < smallestArea) {
            smallest = window;
            smallestArea = area;
        }
    }
    return shown >= 2 ? smallest : 0;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The run of the quit question: Escape at step 20, and the game left running until the signal.
harness::RunOptions QuestionRun(int signal) {
    harness::RunOptions options;
    options.drawn = true;
    options.ownProgramFolder = true;
    options.script = "20 press vk_escape\n22 release vk_escape\n";
    options.steps = 100000000;  // far more than the game reaches before the signal
    options.stopSignal = signal;
    options.timeLimit = std::chrono::minutes(3);
    return options;
}

// Escape typed at the question as a player types it (onto whatever has the focus) answers it: the
// box has the keyboard, and the key does not reach the game to ask a second time.
TEST(QuitQuestionRun, EscapeTypedAtTheQuestionAnswersItAndAsksNothingMore) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    xwindows::DisplayConnection display;
    ASSERT_NE(display.get(), nullptr);
    harness::RunOptions options = QuestionRun(SIGTERM);
    std::atomic<bool> finished{false};
    options.stopWhen = [&] { return finished.load(); };
    harness::RunResult run;
    std::thread game([&] { run = harness::Run(options); });
    Window box = 0;
    EXPECT_TRUE(harness::WaitUntil(
        "the quit question", [&] { return (box = QuestionWindow(display.get())) != 0; }, {},
        box_answerer::kBoxWait, std::chrono::milliseconds(20)));
    if (box != 0) {
        EXPECT_TRUE(harness::WaitUntil(
            "the keyboard focus on the question",
            [&] { return xwindows::focused_top_level(display.get()) == box; }, {}, std::chrono::seconds(10),
            std::chrono::milliseconds(20)));
        EXPECT_TRUE(xwindows::type_key_where_focused(display.get(), XK_Escape)) << "no test keyboard";
        const auto shown = [&] {
            const std::vector<Window> titled = xwindows::windows_titled(display.get(), kQuestionTitle);
            return std::find(titled.begin(), titled.end(), box) != titled.end();
        };
        EXPECT_TRUE(harness::WaitUntil(
            "the question to close on Escape", [&] { return !shown(); }, {}, std::chrono::seconds(10),
            std::chrono::milliseconds(20)));
        // The game runs on, asking nothing more.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        bool asked = false;
        while (!asked && std::chrono::steady_clock::now() < until) {
            asked = QuestionWindow(display.get()) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(asked) << "a second question after one Escape";
    }
    finished = true;
    game.join();
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.output;
    EXPECT_EQ(Occurrences(run.output, "Finished dialog - IDCANCEL"), 1u) << run.output;
    EXPECT_EQ(Occurrences(run.output, "Finished dialog - IDOK"), 0u) << run.output;
}

// The box's processes and its window, titled `title`, end with the game.
void ExpectGoneWithTheGame(Display* display, const std::vector<pid_t>& boxProcesses, const char* title,
                           const char* window) {
    for (pid_t box : boxProcesses)
        EXPECT_TRUE(harness::WaitUntil(
            "the box's process " + std::to_string(box) + " to end", [box] { return Ended(box); }, {},
            std::chrono::seconds(5)));
    EXPECT_TRUE(xwindows::wait_for_no_window(display, title, std::chrono::seconds(5)))
        << window << " stayed after the game ended";
}

// The game with its question up, ended by the signal once the question shows: the system's box,
// shown from a child process of the game, and its window end with the game.
harness::RunResult SignalWhileTheQuestionWaits(int signal) {
    xwindows::DisplayConnection display;
    EXPECT_NE(display.get(), nullptr);
    if (display.get() == nullptr) return {};
    harness::RunOptions options = QuestionRun(signal);
    // Sent once the question is on the display, or after a minute without it (which fails below).
    std::atomic<bool> seen{false};
    std::vector<pid_t> boxProcesses;
    const auto started = std::chrono::steady_clock::now();
    options.stopWhen = [&] {
        if (QuestionWindow(display.get()) != 0) {
            seen = true;
            boxProcesses = GamesChildren();
        }
        return seen || std::chrono::steady_clock::now() - started > box_answerer::kBoxWait;
    };
    const harness::RunResult run = harness::Run(options);
    EXPECT_TRUE(seen) << "the quit question \"" << kQuestionTitle << "\" never appeared\n" << run.output;
    EXPECT_FALSE(boxProcesses.empty()) << "the system's box did not show (the display's core fonts "
                                          "missing?): the question came from the dialog of our own";
    ExpectGoneWithTheGame(display.get(), boxProcesses, kQuestionTitle, "the question's window");
    return run;
}

TEST(QuitQuestionRun, TermAndInterruptWhileTheQuestionWaitsEndTheGameAndTheBoxInOrder) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const harness::RunResult run = SignalWhileTheQuestionWaits(signal);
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

// Killed, the game has no say in its end: the box ends all the same.
TEST(QuitQuestionRun, AKilledGameTakesTheBoxWithIt) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    SignalWhileTheQuestionWaits(SIGKILL);
}

constexpr const char* kErrorTitle = "Code Error";

// The window the shown window is kept above (0: none).
Window OwnerOf(Display* display, Window window) {
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

// A run-time error at step 30 (the music caption's list made a number, which its draw then indexes)
// shows the "Code Error" box above the game window; the game, stopped by the signal while the box
// waits, takes the box and its window with it.
harness::RunResult SignalWhileTheErrorBoxWaits(int signal) {
    xwindows::DisplayConnection display;
    EXPECT_NE(display.get(), nullptr);
    if (display.get() == nullptr) return {};
    harness::RunOptions options = QuestionRun(signal);
    options.script = "30 set global.music_info 0\n";
    std::atomic<bool> seen{false};
    Window owner = 0;
    std::vector<Window> games;
    std::vector<pid_t> boxProcesses;
    const auto started = std::chrono::steady_clock::now();
    options.stopWhen = [&] {
        const Window box =
            xwindows::wait_for_window(display.get(), kErrorTitle, std::chrono::milliseconds(0));
        if (box != 0) {
            seen = true;
            owner = OwnerOf(display.get(), box);
            games = xwindows::windows_titled(display.get(), kQuestionTitle);
            boxProcesses = GamesChildren();
        }
        return seen || std::chrono::steady_clock::now() - started > box_answerer::kBoxWait;
    };
    const harness::RunResult run = harness::Run(options);
    EXPECT_TRUE(seen) << "the box \"" << kErrorTitle << "\" never appeared\n" << run.output;
    EXPECT_NE(owner, 0u) << "the box is kept above no window";
    EXPECT_NE(std::find(games.begin(), games.end(), owner), games.end())
        << "the box is not kept above the game";
    EXPECT_FALSE(boxProcesses.empty())
        << "the system's box did not show: the box came from the dialog of our own";
    ExpectGoneWithTheGame(display.get(), boxProcesses, kErrorTitle, "the box's window");
    return run;
}

TEST(ErrorBoxRun, IsKeptAboveTheGameAndEndsWithTheGameStoppedOrKilled) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    for (int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const harness::RunResult run = SignalWhileTheErrorBoxWaits(signal);
        // Stopped, it ends in order, the box left unanswered; killed, it has no say.
        if (signal != SIGKILL) {
            EXPECT_EQ(run.exitCode, 128 + signal) << run.output;
        }
    }
}
#endif

}  // namespace
