#pragma once
// Answers a message box from another thread the way that box takes an answer: under X11 the system's
// box, or the dialog window that stands in where the system shows none, is found by its title on the
// display and gets the key from a process of its own; elsewhere the stand-in takes the key from the
// event queue. The box is waited for as long as the bound; one still open at the bound is closed,
// and the failure names it, so a box nobody can answer fails the test instead of holding it.

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#ifdef TEST_HAVE_X11
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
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
// The answer comes from a process of its own (tests/xvfb/x_window_tool.cpp says why), waited for a
// little longer than its own bound.
inline Answer answer_on_display(const std::string& title, Key key, Way way, std::chrono::seconds limit) {
    Answer answer;
    std::string keyName = key == Key::Return ? "return" : key == Key::Escape ? "escape" : "nothing";
    std::string wayName = way == Way::Typed ? "typed" : "sent";
    std::string program = X_WINDOW_TOOL_PATH, command = "answer", name = title,
                seconds = std::to_string(limit.count());
    char* argv[] = {program.data(), command.data(), name.data(), keyName.data(),
                    wayName.data(), seconds.data(), nullptr};
    int out[2];
    if (pipe(out) != 0) {
        answer.failure = "no pipe to the window tool";
        return answer;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        answer.failure = "the window tool " + program + " did not start";
        return answer;
    }
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    answer.answered = code == 0;
    if (code == 1) answer.failure = said;
    if (code < 0 || code > 2)
        answer.failure = "the window tool ended without an answer for \"" + title + "\"";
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

// How long a question may take to have its answer once its box was answered.
constexpr std::chrono::seconds kAnswerTaken{5};

// answer_box until the question has its answer: `taken` is set by the asking thread once the box
// returned. On a display, a system box that fails may show its window for a moment before the
// dialog window that stands in comes with the same title: a box answered (or closed at the bound)
// while the question still waits a few seconds later was that one, and the one that came after it
// is answered (or closed) too. Elsewhere the one answer is all there is.
inline Answer answer_until_taken(const std::string& title, Key key, const std::atomic<bool>& taken,
                                 Way way = Way::Sent, std::chrono::seconds limit = kBoxWait) {
    using std::chrono::steady_clock;
    const auto until = steady_clock::now() + kBoxWait;
    const auto comes_taken = [&taken] {
        const auto by = steady_clock::now() + kAnswerTaken;
        while (!taken && steady_clock::now() < by) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return bool(taken);
    };
    Answer answer;
    do {
        answer = answer_box(title, key, way, limit);
    } while (on_x11() && !comes_taken() && steady_clock::now() < until);
    return answer;
}

}  // namespace box_answerer
