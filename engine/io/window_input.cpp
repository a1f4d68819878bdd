/*
 * Stands between the window's event listener and the input handlers. IO_ListenToWindow registers
 * IO_HandleWindowEvent, which passes each SDL event to InputEvents_Dispatch together with a sink
 * whose methods forward to the mouse, keyboard, touch, gamepad and display code.
 */
#include "engine/io/window_input.h"

#include "engine/data/game_options.h"
#include "engine/io/display_hooks.h"
#include "engine/io/gamepad.h"
#include "engine/io/input_state.h"
#include "engine/io/joystick_legacy.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "engine/io/touch_input.h"
#include "platform/input/input_events.h"
#include "platform/window/game_window.h"

namespace {

// Holds no state of its own; whether a mouse event passes is asked of the touch code at each
// event.
class PendingInputSink final : public InputEventSink {
public:
    void KeyDown(int virtualKey, int modifiers, bool repeat) override {
        on_key_down(virtualKey, modifiers, repeat);
    }
    void KeyUp(int virtualKey, int modifiers) override { on_key_up(virtualKey, modifiers); }
    void CharInput(uint16_t codeUnit) override { on_char_input(codeUnit); }
    // While a finger has device 0 the mouse leaves it alone.
    void MouseButtonDown(int button, int x, int y) override {
        if (!touch_holds_device_zero()) on_mouse_button_down(button, x, y);
    }
    void MouseButtonUp(int button, int x, int y) override {
        if (!touch_holds_device_zero()) on_mouse_button_up(button, x, y);
    }
    // Not held back by a finger on device 0, unlike the buttons and movement.
    void MouseWheel(bool up) override { up ? on_mouse_wheel_up() : on_mouse_wheel_down(); }
    void MouseMove(int x, int y) override {
        if (!touch_holds_device_zero()) on_mouse_move(x, y);
    }
    // A key or finger let go while another window has the focus may never be reported here, so
    // everything held is dropped rather than left stuck down.
    void FocusChanged() override {
        IO_ClearState();
        touch_clear();
    }
    void DevicesChanged() override {
        xinput_scan_devices();
        directinput_rescan_devices();
        joystick_legacy_refresh();
    }
    // Full screen switches when the game allows it; the keys still reach the game.
    void AltEnter() override {
        if (GameOptions_Get().alt_enter) display_set_fullscreen(!g_game_window.full_screen);
    }
    void Finger(FingerPhase phase, int64_t touch, int64_t finger, float x, float y) override {
        touch_handle_finger(phase, touch, finger, x, y);
    }
};

}  // namespace

void IO_HandleWindowEvent(const SDL_Event& event, void*) {
    // One sink serves all events, being built at the first.
    static PendingInputSink sink;
    InputEvents_Dispatch(event, sink);
}

void IO_ListenToWindow() {
    window_set_event_listener(&IO_HandleWindowEvent, nullptr);
}
