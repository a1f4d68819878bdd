/*
 * Answers the script questions about mouse buttons on device 0. Each wrapper reads argument 0 as a
 * 32-bit integer, calls its worker and stores the 1.0 or 0.0 it gets as a real; the workers differ
 * only in the flag reader they hand to check_button.
 */
#include "engine/io/mouse_builtins.h"

#include "engine/code/argument_getters.h"
#include "engine/code/script_value.h"
#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"

namespace {

double check_button(int button, bool (*flag)(int, int)) {
    // One scan serves both special values, since 0 is the opposite of -1. With only button 2 set,
    // any becomes true, so -1 gives 1.0 and 0 gives 0.0. Once any is true, the short circuit makes
    // no further flag calls.
    if (button == -1 || button == 0) {
        bool any = false;
        for (int b = 1; b <= kMouseButtonCount; ++b) any = any || flag(b, 0);
        return (button == -1) == any ? 1.0 : 0.0;
    }
    return flag(button, 0) ? 1.0 : 0.0;
}

}  // namespace

double mouse_check_button(int button) {
    return check_button(button, &IO_MouseButtonDown);
}

double mouse_check_button_pressed(int button) {
    return check_button(button, &IO_MouseButtonPressed);
}

double mouse_check_button_released(int button) {
    return check_button(button, &IO_MouseButtonReleased);
}

namespace {

void f_mouse_check_button(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, mouse_check_button(arg_int32(args, 0)));
}
void f_mouse_check_button_pressed(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, mouse_check_button_pressed(arg_int32(args, 0)));
}
void f_mouse_check_button_released(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    value_set_real(&result, mouse_check_button_released(arg_int32(args, 0)));
}

}  // namespace

void register_mouse_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"mouse_check_button", f_mouse_check_button, 1, 0},
        {"mouse_check_button_pressed", f_mouse_check_button_pressed, 1, 0},
        {"mouse_check_button_released", f_mouse_check_button_released, 1, 0},
    };
    add_builtins(builtins, kEntries);
}
