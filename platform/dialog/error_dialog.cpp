#include "platform/dialog/error_dialog.h"

#include <SDL.h>

namespace {
enum Button { kAbort = 1, kIgnore = 0, kCopy = 2 };
}

int ErrorDialog_Show(const char* text, bool allow_ignore) {
    SDL_MessageBoxButtonData buttons[3];
    int count = 0;
    buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAbort, "Abort"};
    if (allow_ignore) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kIgnore, "Ignore"};
    buttons[count++] = {0, kCopy, "Copy to clipboard"};
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_ERROR, nullptr, "Code Error", text, count, buttons, nullptr};
    for (;;) {
        int pressed = kAbort;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) return kAbort;
        if (pressed != kCopy) return pressed == kIgnore && allow_ignore ? kIgnore : kAbort;
        SDL_SetClipboardText(text);
    }
}

void Platform_PostQuit() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}
