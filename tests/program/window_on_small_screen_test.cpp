// The real program drawn in an X11 window on the window check's small Xvfb screen (1024 x 768): the
// window the game asks for (1280 x 720 with the default settings) is fitted to the screen, keeping
// its aspect ratio, and carries the big and small icons; under a window manager that cannot show a
// window full screen (twm), F4 covers the screen and F4 again gives the window back as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/harness/bounded_wait.h"
#include "tests/engine/harness/run_game.h"
// Last: the X headers define short macro names. The program is another process here.
#ifdef TEST_HAVE_X11
#include "tests/xvfb/x_windows.h"
#endif

namespace {

#ifdef TEST_HAVE_X11
constexpr const char* kTitle = "Skyward Barrage";

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

Geometry RootGeometry(Display* display, Window window) {
    XWindowAttributes attributes{};
    Geometry g;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return g;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &g.x, &g.y, &child);
    g.width = attributes.width;
    g.height = attributes.height;
    return g;
}

// The game's shown window and its geometry in root coordinates, with the time since that geometry
// last changed.
struct WindowWatch {
    explicit WindowWatch(Display* shown_on) : display(shown_on) {}
    Display* display;
    Window window = 0;
    Geometry last;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();

    // False while the window is not shown or its geometry changed since the last look.
    bool Unchanged(std::chrono::steady_clock::time_point now) {
        for (Window w : xwindows::windows_titled(display, kTitle))
            if (xwindows::is_shown(display, w)) window = w;
        if (window == 0) return false;
        const Geometry g = RootGeometry(display, window);
        if (g == last) return true;
        last = g;
        since = now;
        return false;
    }
    bool HeldHalfASecond(std::chrono::steady_clock::time_point now) const {
        return now - since >= std::chrono::milliseconds(500);
    }
};

bool Within(const Geometry& g, int screen_w, int screen_h) {
    return g.x >= 0 && g.y >= 0 && g.x + g.width <= screen_w && g.y + g.height <= screen_h;
}

// The images of _NET_WM_ICON: their sizes, and whether each has a visible pixel.
struct IconImage {
    unsigned long width, height;
    bool drawn;
};
std::vector<IconImage> Icons(Display* display, Window window) {
    std::vector<IconImage> icons;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                           &after, &bytes) != Success ||
        bytes == nullptr)
        return icons;
    const auto* data = reinterpret_cast<const unsigned long*>(bytes);
    for (unsigned long i = 0; i + 2 <= count;) {
        IconImage icon{data[i], data[i + 1], false};
        i += 2;
        const unsigned long pixels = icon.width * icon.height;
        if (pixels > count - i) break;
        for (unsigned long p = 0; p < pixels; ++p) icon.drawn = icon.drawn || (data[i + p] >> 24) != 0;
        i += pixels;
        icons.push_back(icon);
    }
    XFree(bytes);
    return icons;
}

TEST(ProgramWindowOnSmallScreen, TheGamesWindowFitsTheScreenWithItsAspectAndHasItsIcons) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    xwindows::DisplayConnection display;
    ASSERT_NE(display.get(), nullptr);
    const int screen_w = DisplayWidth(display.get(), DefaultScreen(display.get()));
    const int screen_h = DisplayHeight(display.get(), DefaultScreen(display.get()));
    ASSERT_LT(screen_w, 1280) << "the screen must be smaller than the window the game asks for";

    harness::RunOptions options;
    options.drawn = true;
    options.ownProgramFolder = true;
    options.steps = 100000000;  // ended by the signal once the window has settled
    options.stopSignal = SIGTERM;
    // The game sizes its window after its first steps and then moves it: measured once the geometry
    // has held for half a second at more than the header's size within the screen, or as it is after
    // a minute (which fails below). A size and its move are two requests, which a slow machine may
    // serve more than half a second apart.
    Geometry settled;
    std::vector<IconImage> icons;
    WindowWatch watch(display.get());
    const auto started = watch.since;
    options.stopWhen = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - started > std::chrono::minutes(1)) {
            settled = watch.last;
            return true;
        }
        if (!watch.Unchanged(now)) return false;
        const Geometry& g = watch.last;
        if (g.width <= 320 || !Within(g, screen_w, screen_h) || !watch.HeldHalfASecond(now)) return false;
        settled = g;
        icons = Icons(display.get(), watch.window);
        return true;
    };
    const harness::RunResult run = harness::Run(options);
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.output;
    ASSERT_GT(settled.width, 320) << "the game's window never settled at its size\n" << run.output;
    EXPECT_LE(settled.width, screen_w);
    EXPECT_LE(settled.height, screen_h);
    EXPECT_GE(settled.x, 0);
    EXPECT_GE(settled.y, 0);
    EXPECT_LE(settled.x + settled.width, screen_w);
    EXPECT_LE(settled.y + settled.height, screen_h);
    // 1280 x 720 scaled to the screen's width.
    EXPECT_EQ(settled.width, screen_w);
    EXPECT_EQ(settled.height, int(float(double(screen_w) / 1280.0) * 720.0));

    std::vector<std::pair<unsigned long, unsigned long>> sizes;
    bool drawn = true;
    for (const IconImage& icon : icons) {
        sizes.emplace_back(icon.width, icon.height);
        drawn = drawn && icon.drawn;
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<unsigned long, unsigned long>>{{32, 32}, {16, 16}}));
    EXPECT_TRUE(drawn);
}

// The program on PATH, "" where there is none.
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

// twm managing the display while it lives, with the core "fixed" font (its own defaults name fonts a
// bare display may lack, without which it stops).
class Twm {
public:
    explicit Twm(const std::string& program) {
        config_ = std::filesystem::temp_directory_path() / ("twmrc_" + std::to_string(::getpid()));
        std::ofstream(config_) << "TitleFont \"fixed\"\nResizeFont \"fixed\"\nMenuFont \"fixed\"\n"
                                  "IconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
        std::vector<std::string> words = {program, "-f", config_.string()};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Quiet: it warns of every character set the font lacks.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Twm() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            EXPECT_TRUE(harness::WaitForChild(pid_, "twm", &status));
        }
        std::error_code ignored;
        std::filesystem::remove(config_, ignored);
    }
    Twm(const Twm&) = delete;
    Twm& operator=(const Twm&) = delete;
    bool started() const { return pid_ > 0; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
    std::filesystem::path config_;
};

// A window manager holds the root's redirection of its children's requests.
bool Managed(Display* display) {
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

TEST(ProgramWindowOnSmallScreen, F4CoversTheScreenAndGivesTheWindowBackUnderAManagerWithoutFullScreen) {
    if (std::getenv("XVFB_WINDOW_CHECK") == nullptr) GTEST_SKIP() << "needs the window check's X display";
    const std::string program = OnPath("twm");
    if (program.empty()) GTEST_SKIP() << "needs twm (tools/setup.sh installs it)";
    xwindows::DisplayConnection display;
    ASSERT_NE(display.get(), nullptr);
    ASSERT_FALSE(Managed(display.get())) << "another window manager runs on the display";
    const Twm twm(program);
    ASSERT_TRUE(twm.started());
    ASSERT_TRUE(harness::WaitUntil("twm to manage the display", [&] { return Managed(display.get()); }));
    const Geometry screen{0, 0, DisplayWidth(display.get(), DefaultScreen(display.get())),
                          DisplayHeight(display.get(), DefaultScreen(display.get()))};

    harness::RunOptions options;
    options.drawn = true;
    options.ownProgramFolder = true;
    options.steps = 100000000;  // ended by the signal once the window is back
    options.stopSignal = SIGTERM;
    // Each stage waits for the geometry to hold for half a second as it should be, then types F4:
    // the window in its place, then covering the screen, then in its place again. A minute at most.
    enum Stage { kWindowed, kCovering, kBack, kDone };
    const char* names[] = {"in a window", "covering the screen", "back in its window", "done"};
    int stage = kWindowed;
    Geometry windowed, seen[3];
    WindowWatch watch(display.get());
    const auto started = watch.since;
    options.stopWhen = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now - started > std::chrono::minutes(1)) return true;
        if (!watch.Unchanged(now)) return false;
        const Geometry& g = watch.last;
        seen[stage] = g;
        const bool within = Within(g, screen.width, screen.height);
        const bool expected = stage == kCovering ? g == screen
                              : stage == kBack
                                  ? g.width == windowed.width && g.height == windowed.height && within
                                  : g.width > 320 && within && !(g == screen);
        if (!expected || !watch.HeldHalfASecond(now)) return false;
        if (stage == kWindowed) windowed = g;
        if (++stage == kDone) return true;
        xwindows::type_key(display.get(), watch.window, XK_F4);
        watch.since = now;
        return false;
    };
    const harness::RunResult run = harness::Run(options);
    EXPECT_TRUE(twm.running()) << "twm stopped";
    EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.output;
    if (stage != kDone)
        ADD_FAILURE() << "never " << names[stage] << ": last at " << seen[stage].x << ", " << seen[stage].y
                      << ", " << seen[stage].width << " x " << seen[stage].height << " on a screen of "
                      << screen.width << " x " << screen.height << "\n"
                      << run.output;
}
#endif

}  // namespace
