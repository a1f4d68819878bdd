#include "engine/io/mouse_builtins.h"

#include "engine/io/input_state.h"

namespace {

double CheckButton(int button, bool (*flag)(int, int)) {
    if (button == -1 || button == 0) {
        bool any = false;
        for (int b = 1; b <= kMouseButtonCount; ++b) any = any || flag(b, 0);
        return (button == -1) == any ? 1.0 : 0.0;
    }
    return flag(button, 0) ? 1.0 : 0.0;
}

}  // namespace

double mouse_check_button(int button) {
    return CheckButton(button, &IO_MouseButtonDown);
}

double mouse_check_button_pressed(int button) {
    return CheckButton(button, &IO_MouseButtonPressed);
}

double mouse_check_button_released(int button) {
    return CheckButton(button, &IO_MouseButtonReleased);
}
