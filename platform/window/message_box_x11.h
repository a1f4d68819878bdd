#pragma once
// The system's message box under X11, where SDL shows it from a forked child process: the child is
// tied to the program's life (it ends when the program does, however the program ends), and the
// box, kept above its parent window, is given the keyboard focus once it is shown. Nothing happens
// under other video drivers or where the X library cannot be loaded.

#include <memory>

struct SDL_Window;

// Marks the calling thread as the one showing a box (true before SDL_ShowMessageBox, false after
// it returns): a child process it forks meanwhile ends with the program.
void message_box_x11_showing(bool showing);

// Looks on the display for the box kept above `parent` and gives it the focus once.
class MessageBoxFocus {
public:
    explicit MessageBoxFocus(SDL_Window* parent);
    ~MessageBoxFocus();
    MessageBoxFocus(const MessageBoxFocus&) = delete;
    MessageBoxFocus& operator=(const MessageBoxFocus&) = delete;

    // One look: gives the focus to the box when it has been shown since the last look. Only after
    // the box's child process exists (the X library's locks must not be held while it forks).
    void look();
    bool focused() const { return focused_; }

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    unsigned long parent_ = 0;
    bool focused_ = false;
};
