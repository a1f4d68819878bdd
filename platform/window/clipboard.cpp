/*
 * Wraps SDL's clipboard calls, with empty text in place of null.
 */
#include "platform/window/clipboard.h"

#include <SDL2/SDL.h>

bool window_clipboard_has_text() {
    return SDL_HasClipboardText() == SDL_TRUE;
}

std::string window_clipboard_text() {
    if (!window_clipboard_has_text()) return {};
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string result = text;
    // SDL allocated this text, so SDL_free releases it after the copy.
    SDL_free(text);
    return result;
}

void window_clipboard_set_text(const char* text) {
    SDL_SetClipboardText(text != nullptr ? text : "");
}
