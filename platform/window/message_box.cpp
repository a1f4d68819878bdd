#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/dialog/choice_dialog.h"
#include "platform/dialog/dialog_window.h"

namespace {

struct SystemBox {
    const SDL_MessageBoxData* data;
    int pressed = -1;
    bool shown = false;
};

void show_system_box(void* context) {
    SystemBox& box = *static_cast<SystemBox*>(context);
    box.shown = SDL_ShowMessageBox(box.data, &box.pressed) == 0;
}

}  // namespace

bool message_box_available() {
    return dialog_window_available();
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
    // The offscreen driver has no display for the system's box.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool system = driver != nullptr && std::strcmp(driver, "offscreen") != 0;
    // Where the system cannot show its box, the question is asked in a dialog window of our own.
    SystemBox shown{&box};
    if (system) dialog_wait_while(show_system_box, &shown);
    if (!shown.shown) return choice_dialog_run(caption, text, buttons, count, defaultButton, escapeButton);
    return shown.pressed >= 0 && shown.pressed < count ? shown.pressed : -1;
}

void message_box_show_error(const char* caption, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
