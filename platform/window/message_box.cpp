#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/choice_dialog.h"
#include "platform/dialog/dialog_window.h"
#include "platform/window/game_window.h"
#include "platform/window/message_box_x11.h"

namespace {

// The system's box with copies of everything it shows: a box left waiting when the program stops
// keeps them on its own thread.
struct SystemBox {
    std::string caption, text;
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> buttons;
    SDL_MessageBoxData data{};
    int pressed = -1;
    bool shown = false;
};

SDL_Window* shown_game_window() {
    SDL_Window* window = g_game_window.handle;
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0 ? window : nullptr;
}

// The box of the kind (SDL_MESSAGEBOX_INFORMATION or _ERROR), as message_box_choose shows it.
int choose(uint32_t kind, const char* caption, const char* text, const char* const* buttons, int count,
           int defaultButton, int escapeButton) {
    if (!message_box_available() || count <= 0) return -1;
    auto box = std::make_shared<SystemBox>();
    box->caption = caption != nullptr ? caption : "";
    box->text = text != nullptr ? text : "";
    box->labels.assign(buttons, buttons + count);
    box->buttons.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        SDL_MessageBoxButtonData& button = box->buttons[size_t(i)];
        if (i == defaultButton) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == escapeButton) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        button.buttonid = i;
        button.text = box->labels[size_t(i)].c_str();
    }
    box->data.flags = kind;
    // Kept above the game window, which gets the keyboard back once the box is answered.
    SDL_Window* const parent = shown_game_window();
    box->data.window = parent;
    box->data.title = box->caption.c_str();
    box->data.message = box->text.c_str();
    box->data.numbuttons = count;
    box->data.buttons = box->buttons.data();
    // The offscreen driver has no display for the system's box.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool system = driver != nullptr && std::strcmp(driver, "offscreen") != 0;
    SDL_Window* const focused = SDL_GetKeyboardFocus();
    MessageBoxFocus focus(parent);
    if (system && !dialog_wait_while(
                      [box] {
                          message_box_x11_showing(true);
                          box->shown = SDL_ShowMessageBox(&box->data, &box->pressed) == 0;
                          message_box_x11_showing(false);
                      },
                      [&focus] { focus.look(); }))
        return -1;
    // Where the system cannot show its box, the question is asked in a dialog window of our own.
    if (!box->shown) return choice_dialog_run(caption, text, buttons, count, defaultButton, escapeButton);
    // Keys typed while the box was up were meant for it: none reaches the game.
    if (focused != nullptr) SDL_SetWindowInputFocus(focused);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    return box->pressed >= 0 && box->pressed < count ? box->pressed : -1;
}

}  // namespace

bool message_box_available() {
    return dialog_window_available();
}

int message_box_choose(const char* caption, const char* text, const char* const* buttons, int count,
                       int defaultButton, int escapeButton) {
    return choose(SDL_MESSAGEBOX_INFORMATION, caption, text, buttons, count, defaultButton, escapeButton);
}

int ErrorDialog_Show(const char* text, bool allow_ignore) {
    constexpr int kAbort = 1, kIgnore = 0;
    const char* const buttons[] = {"Abort", allow_ignore ? "Ignore" : "Copy to clipboard",
                                   "Copy to clipboard"};
    const int count = allow_ignore ? 3 : 2;
    const int copy = count - 1;
    // Nobody chose to abort where no box could be shown, or it was closed without an answer (as the
    // program stops, too).
    const auto chosen = [allow_ignore](int pressed) {
        return (pressed < 0 || pressed == 1) && allow_ignore ? kIgnore : kAbort;
    };
    // Before the window's video is up (or without a display for it) the system's box stands alone.
    SDL_MessageBoxButtonData alone_buttons[3];
    for (int i = 0; i < count; ++i) alone_buttons[i] = {0, i, buttons[i]};
    alone_buttons[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (allow_ignore) alone_buttons[1].flags = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxData alone{SDL_MESSAGEBOX_ERROR, nullptr, "Code Error", text, count,
                                   alone_buttons,        nullptr};
    const auto show_alone = [&alone] {
        int pressed = 0;
        message_box_x11_showing(true);
        const bool shown = SDL_ShowMessageBox(&alone, &pressed) == 0;
        message_box_x11_showing(false);
        return shown ? pressed : -1;
    };
    for (;;) {
        const int pressed = message_box_available() ? choose(SDL_MESSAGEBOX_ERROR, "Code Error", text,
                                                             buttons, count, 0, allow_ignore ? 1 : -1)
                                                    : show_alone();
        if (pressed != copy) return chosen(pressed);
        SDL_SetClipboardText(text);
    }
}

void message_box_show_error(const char* caption, const char* text) {
    message_box_x11_showing(true);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
    message_box_x11_showing(false);
}
