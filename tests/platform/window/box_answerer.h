#pragma once
// Include it last: the X headers define short macro names.
// Answers a message box from another thread the way that box takes an answer: under X11 the system's
// box, or the dialog window that stands in where the system shows none, is found by its title on the
// display and gets the key; elsewhere the stand-in takes the key from the event queue. The box is
// waited for as long as the bound; one still open at the bound is closed, and the failure names it,
// so a box nobody can answer fails the test instead of holding it.

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#ifdef TEST_HAVE_X11
#include "tests/xvfb/x_windows.h"
#endif

namespace box_answerer {

// As long as a test waits for a box: far more than a box takes to appear on a loaded machine.
constexpr std::chrono::seconds kBoxWait{60};

enum class Key { Return, Escape, Nothing };
// Sent: key events sent to the box's window; Typed: keys typed on the display's keyboard into it.
enum class Way { Sent, Typed };

struct Answer {
    bool answered = false;
    // Empty when the box was answered and closed; else what was waited for.
    std::string failure;
};

inline bool on_x11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

#ifdef TEST_HAVE_X11
inline Answer answer_on_display(const std::string& title, Key key, Way way, std::chrono::seconds limit) {
    using namespace std::chrono;
    Answer answer;
    xwindows::DisplayConnection display;
    if (display.get() == nullptr) {
        answer.failure = "no X display to find the box \"" + title + "\" on";
        return answer;
    }
    const auto until = steady_clock::now() + limit;
    const Window box = xwindows::wait_for_window(display.get(), title, duration_cast<milliseconds>(limit));
    if (box == 0) {
        answer.failure = "no window titled \"" + title + "\" appeared within " +
                         std::to_string(limit.count()) + " s; every shown window was asked to close";
        // Whatever waits is closed, so that the caller's wait ends.
        for (Window open : xwindows::shown_windows(display.get()))
            xwindows::request_close(display.get(), open);
        return answer;
    }
    const KeySym symbol = key == Key::Return ? XK_Return : XK_Escape;
    // A key that comes before the box reads its events is pressed again.
    while (key != Key::Nothing && steady_clock::now() < until) {
        if (way == Way::Typed) {
            if (!xwindows::type_key(display.get(), box, symbol)) {
                answer.failure = "the display has no test keyboard to answer \"" + title + "\" with";
                break;
            }
        } else {
            xwindows::send_key(display.get(), box, symbol);
        }
        if (xwindows::wait_for_no_window(display.get(), title, milliseconds(2000))) {
            answer.answered = true;
            return answer;
        }
    }
    if (key == Key::Nothing) {
        const auto left = duration_cast<milliseconds>(until - steady_clock::now());
        if (xwindows::wait_for_no_window(display.get(), title, std::max(left, milliseconds(0))))
            return answer;
    }
    if (answer.failure.empty())
        answer.failure = "the box \"" + title + "\" was still open after " + std::to_string(limit.count()) +
                         " s" + (key == Key::Nothing ? " (nobody answered it)" : "");
    for (Window open : xwindows::windows_titled(display.get(), title))
        xwindows::request_close(display.get(), open);
    xwindows::wait_for_no_window(display.get(), title, milliseconds(5000));
    return answer;
}
#endif

// Answers the box titled `title` with the key (or, with Key::Nothing, only waits and closes it at the
// bound). Run on a thread of its own while the box's caller waits.
inline Answer answer_box(const std::string& title, Key key, Way way = Way::Sent,
                         std::chrono::seconds limit = kBoxWait) {
#ifdef TEST_HAVE_X11
    if (on_x11()) return answer_on_display(title, key, way, limit);
#endif
    Answer answer;
    if (key == Key::Nothing || way == Way::Typed) {
        answer.failure = "no display to answer the box \"" + title + "\" on";
        return answer;
    }
    // The stand-in's wait takes keyboard events without a window as its own.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key == Key::Return ? SDLK_RETURN : SDLK_ESCAPE;
    answer.answered = SDL_PushEvent(&e) == 1;
    if (!answer.answered)
        answer.failure = std::string("the key for \"") + title + "\" was not queued: " + SDL_GetError();
    return answer;
}

}  // namespace box_answerer
