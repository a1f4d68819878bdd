#include "engine/io/input_dispatch.h"

#include "engine/base/profile_marker.h"
#include "engine/io/gestures.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"

namespace {

constexpr int kKeyboardEvent = 5;
constexpr int kMouseEvent = 6;
constexpr int kKeyPressEvent = 9;
constexpr int kKeyReleaseEvent = 10;

void RaiseAll(int type, int subtype) {
    if (g_io.dispatch.hooks.raise_all != nullptr) g_io.dispatch.hooks.raise_all(type, subtype);
}

void RaiseUnderPointer(int type, int subtype) {
    if (g_io.dispatch.hooks.raise_under_pointer != nullptr)
        g_io.dispatch.hooks.raise_under_pointer(type, subtype);
}

void held_button_events() {
    bool any = false;
    for (int b = 1; b <= kMouseButtonCount; ++b) {
        if (!IO_MouseButtonDown(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
        any = true;
        RaiseUnderPointer(kMouseEvent, b - 1);
        RaiseAll(kMouseEvent, 49 + b);
    }
    if (!any) RaiseUnderPointer(kMouseEvent, 3);
}

}  // namespace

void input_dispatch_set_hooks(const InputDispatchHooks& hooks) {
    g_io.dispatch.hooks = hooks;
}

const InputDispatchHooks& input_dispatch_hooks() {
    return g_io.dispatch.hooks;
}

void input_dispatch_set_layer_mode(bool layerMode) {
    g_io.dispatch.layer_mode = layerMode;
}

void dispatch_keyboard_events() {
    bool anyHeld = false;
    bool anyPressed = false;
    bool anyReleased = false;
    // The latched state, read in place for every key (a handler may clear keys as the walk goes).
    const InputState& keys = g_io.input.state;
    // A frame with no key held, pressed or released raises only the events of no key.
    uint8_t any_key = 0;
    for (int key = 8; key < kInputKeyCount; ++key)
        any_key |= keys.key_down[key] | keys.key_pressed[key] | keys.key_released[key];
    for (int key = 8; any_key != 0 && key < kInputKeyCount; ++key) {
        const bool pressed = keys.key_pressed[key] != 0;
        const bool released = keys.key_released[key] != 0;
        if (keys.key_down[key] != 0 || pressed) {
            anyHeld = true;
            RaiseAll(kKeyboardEvent, key);
        }
        if (pressed) {
            anyPressed = true;
            RaiseAll(kKeyPressEvent, key);
        }
        if (released) {
            anyReleased = true;
            RaiseAll(kKeyReleaseEvent, key);
        }
    }
    RaiseAll(kKeyboardEvent, anyHeld ? 1 : 0);
    RaiseAll(kKeyPressEvent, anyPressed ? 1 : 0);
    RaiseAll(kKeyReleaseEvent, anyReleased ? 1 : 0);
}

void HandleMouse() {
    ProfileScope profile(kProfileGroupSection, kProfileHandleMouse);
    if (g_io.dispatch.layer_mode) gesture_process_frame();
    if (g_io.dispatch.hooks.update_mouse_room_position != nullptr)
        g_io.dispatch.hooks.update_mouse_room_position();
    if (!g_io.dispatch.layer_mode) held_button_events();
    for (int b = 1; b <= kMouseButtonCount; ++b) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        RaiseUnderPointer(kMouseEvent, 3 + b);
        RaiseAll(kMouseEvent, 12);
        RaiseAll(kMouseEvent, 52 + b);
    }
    if (g_io.dispatch.layer_mode) held_button_events();
    for (int b = 1; b <= kMouseButtonCount; ++b) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        RaiseUnderPointer(kMouseEvent, 6 + b);
        RaiseAll(kMouseEvent, 13);
        RaiseAll(kMouseEvent, 55 + b);
    }
    if (g_io.dispatch.hooks.mouse_enter_leave != nullptr) g_io.dispatch.hooks.mouse_enter_leave();
    if (IO_MouseWheelUp(0)) RaiseAll(kMouseEvent, 60);
    if (IO_MouseWheelDown(0)) RaiseAll(kMouseEvent, 61);
}
