#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

bool message_box_available() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

int message_box_choose(const char* caption, const char* text, const char* const* buttons, int count,
                       int defaultButton, int escapeButton) {
    if (!message_box_available() || count <= 0) return -1;
    std::vector<SDL_MessageBoxButtonData> data(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        data[size_t(i)].flags = 0;
        if (i == defaultButton) data[size_t(i)].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == escapeButton) data[size_t(i)].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data[size_t(i)].buttonid = i;
        data[size_t(i)].text = buttons[i];
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = caption != nullptr ? caption : "";
    box.message = text != nullptr ? text : "";
    box.numbuttons = count;
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
    return pressed >= 0 && pressed < count ? pressed : -1;
}
