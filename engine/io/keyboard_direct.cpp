/*
 * Lets scripts query and inject key state through the platform layer, and block until a key or
 * mouse button arrives. The checks and injections pass straight to the KeyState calls and bypass
 * the step state. The waits clear the last key or button, then pump window events themselves and
 * watch g_io.input.pending, because IO_Step does not run while they block.
 */
#include "engine/io/keyboard_direct.h"
#include "engine/io/io_state.h"

#include <cstdint>

#include "engine/base/command_line.h"
#include "engine/code/argument_getters.h"
#include "engine/code/result_values.h"
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"
#include "platform/input/key_state.h"
#include "platform/system/system_delay.h"
#include "platform/window/game_window.h"

namespace {

constexpr int kNumLockKey = 144;
constexpr uint32_t kWaitStepMs = 50;

// Pumps the window's events; false when waiting must stop (no window, headless, closing).
bool pump_while_waiting() {
    if (CommandLine_Options().headless || g_game_window.handle == nullptr) return false;
    return window_pump_events();
}

}  // namespace

double keyboard_check_direct(int key) {
    return KeyState_HeldNow(key) ? 1.0 : 0.0;
}

// Reports 0 while the Num Lock key itself is held down, even if the toggle is on.
double keyboard_get_numlock() {
    return KeyState_NumLockOn() && !KeyState_HeldNow(kNumLockKey) ? 1.0 : 0.0;
}

void keyboard_set_numlock(bool on) {
    // Compares with the value scripts see and leaves the key state alone when it already agrees.
    if (on == (keyboard_get_numlock() != 0.0)) return;
    // The desktop does not take injected lock keys: the toggle is made in the platform's own key state.
    KeyState_SetNumLock(on);
}

void keyboard_key_press(int key) {
    KeyState_Inject(key, true);
}

void keyboard_key_release(int key) {
    KeyState_Inject(key, false);
}

void keyboard_wait() {
    // Also zeroes the pending last key, so a key from before the call does not end the wait.
    IO_SetLastKey(0);
    for (;;) {
        // Pump first, then test, then sleep: a key that arrives in the pump ends the wait without
        // another 50 ms delay.
        if (!pump_while_waiting()) return;
        if (g_io.input.pending.last_key != 0) return;
        system_delay_ms(kWaitStepMs);
    }
}

void mouse_wait() {
    IO_SetMouseLastButton(0, 0);
    // IO_SetMouseLastButton writes the step state only, so the pending value this loop tests is
    // cleared here; otherwise an earlier click would end the wait at once.
    g_io.input.pending.last_button = 0;
    for (;;) {
        if (!pump_while_waiting()) return;
        if (g_io.input.pending.last_button != 0) return;
        system_delay_ms(kWaitStepMs);
    }
}

namespace {

void f_keyboard_get_numlock(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    value_set_real(&result, keyboard_get_numlock());
}
// The handlers that return nothing leave the result value untouched.
void f_keyboard_set_numlock(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    keyboard_set_numlock(arg_bool(args, 0));
}
void f_keyboard_key_press(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    keyboard_key_press(arg_int32(args, 0));
}
void f_keyboard_key_release(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    keyboard_key_release(arg_int32(args, 0));
}
void f_keyboard_check_direct(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, keyboard_check_direct(arg_int32(args, 0)));
}
void f_keyboard_wait(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    keyboard_wait();
}
void f_mouse_wait(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    mouse_wait();
}

}  // namespace

void register_keyboard_direct_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"keyboard_get_numlock", f_keyboard_get_numlock, 0, 0},
        {"keyboard_set_numlock", f_keyboard_set_numlock, 1, 0},
        {"keyboard_key_press", f_keyboard_key_press, 1, 0},
        {"keyboard_key_release", f_keyboard_key_release, 1, 0},
        {"keyboard_check_direct", f_keyboard_check_direct, 1, 0},
        {"keyboard_wait", f_keyboard_wait, 0, 0},
        {"mouse_wait", f_mouse_wait, 0, 0},
    };
    add_builtins(builtins, kEntries);
}
