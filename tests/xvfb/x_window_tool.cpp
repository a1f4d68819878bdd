// Answers a window of the X display from a process of its own: a test whose own process shows the
// system's message box must not talk to the display from another thread meanwhile, since the box is
// shown from a forked child, which inherits the display library's locks as that thread held them.
//
//   x_window_tool answer <title> return|escape|nothing sent|typed <seconds>
//
// Exit 0: answered and closed; 1: the failure is on standard output; 2: nobody answered and the
// window closed by itself within the bound.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/xvfb/x_windows.h"

namespace {

int answer(const std::string& title, const std::string& keyName, const std::string& way,
           std::chrono::seconds limit) {
    using namespace std::chrono;
    xwindows::DisplayConnection display;
    if (display.get() == nullptr) {
        std::printf("no X display to find the box \"%s\" on", title.c_str());
        return 1;
    }
    const auto until = steady_clock::now() + limit;
    const Window box = xwindows::wait_for_window(display.get(), title, duration_cast<milliseconds>(limit));
    if (box == 0) {
        std::printf("no window titled \"%s\" appeared within %lld s; every shown window was asked to close",
                    title.c_str(), static_cast<long long>(limit.count()));
        // Whatever waits is closed, so that the caller's wait ends.
        for (Window open : xwindows::shown_windows(display.get()))
            xwindows::request_close(display.get(), open);
        return 1;
    }
    const bool nothing = keyName == "nothing";
    const KeySym symbol = keyName == "return" ? XK_Return : XK_Escape;
    // A key that comes before the box reads its events is pressed again, to the box shown last with
    // the title: the window found first may have been one that showed for a moment and went.
    for (Window target = box; !nothing && steady_clock::now() < until;
         target = xwindows::last_shown_titled(display.get(), title, target)) {
        if (way == "typed") {
            if (!xwindows::type_key(display.get(), target, symbol)) {
                std::printf("the display has no test keyboard to answer \"%s\" with", title.c_str());
                return 1;
            }
        } else {
            xwindows::send_key(display.get(), target, symbol);
        }
        if (xwindows::wait_for_no_window(display.get(), title, milliseconds(2000))) return 0;
    }
    if (nothing) {
        const auto left = duration_cast<milliseconds>(until - steady_clock::now());
        if (xwindows::wait_for_no_window(display.get(), title, std::max(left, milliseconds(0)))) return 2;
    }
    std::printf("the box \"%s\" was still open after %lld s%s", title.c_str(),
                static_cast<long long>(limit.count()), nothing ? " (nobody answered it)" : "");
    for (Window open : xwindows::windows_titled(display.get(), title))
        xwindows::request_close(display.get(), open);
    xwindows::wait_for_no_window(display.get(), title, milliseconds(5000));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || std::string(argv[1]) != "answer") {
        std::printf("usage: x_window_tool answer <title> return|escape|nothing sent|typed <seconds>");
        return 1;
    }
    return answer(argv[2], argv[3], argv[4], std::chrono::seconds(std::atoi(argv[5])));
}
