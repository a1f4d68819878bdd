#include "engine/io/gamepad_builtins.h"

#include <algorithm>

#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/consoles.h"
#include "engine/code/script_value.h"
#include "engine/io/gamepad.h"
#include "engine/io/io_state.h"
#include "platform/input/pad_devices.h"

namespace {

// The first use without a pad library says so once per run.
void warn_without_library() {
    if (PadDevices_Started() || g_io.gamepads.warned_without_library) return;
    g_io.gamepads.warned_without_library = true;
    DebugConsole.Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

double gamepad_is_supported() {
    return PadDevices_Started() ? 1.0 : 0.0;
}

double gamepad_get_device_count() {
    return gamepad_count();
}

double gamepad_is_connected(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->Connected() ? 1.0 : 0.0;
}

const char* gamepad_get_description(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->Description() : "";
}

double gamepad_get_button_threshold(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->button_threshold : 0.0;
}

void gamepad_set_button_threshold(int device, float threshold) {
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    if (threshold < 0.0f || threshold > 1.0f) {
        gamepad_report_range_error("Button threshold is outside the accepted range");
        return;
    }
    pad->button_threshold = threshold;
}

double gamepad_get_axis_deadzone(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->axis_deadzone : 0.0;
}

void gamepad_set_axis_deadzone(int device, float deadzone) {
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    if (deadzone < 0.0f || deadzone > 1.0f) {
        gamepad_report_range_error("Axis dead zone is outside the accepted range");
        return;
    }
    pad->axis_deadzone = deadzone;
}

double gamepad_button_count(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->Connected() ? pad->ButtonCount() : 0.0;
}

double gamepad_button_check(int device, int button) {
    warn_without_library();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonDown(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_check_pressed(int device, int button) {
    warn_without_library();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonPressed(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_check_released(int device, int button) {
    warn_without_library();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonReleased(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_value(int device, int button) {
    warn_without_library();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->ButtonValue(Gamepad_TranslateButton(device, button)) : 0.0;
}

double gamepad_axis_count(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->Connected() ? pad->AxisCount() : 0.0;
}

double gamepad_axis_value(int device, int axis) {
    warn_without_library();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->AxisValue(Gamepad_TranslateAxis(device, axis)) : 0.0;
}

void gamepad_set_vibration(int device, float left, float right) {
    warn_without_library();
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    pad->vibration_left = Clamp01(left);
    pad->vibration_right = Clamp01(right);
}

void gamepad_set_color(int device, int colour) {
    warn_without_library();
    if (gamepad_slot(device) == nullptr) return;
    const unsigned c = static_cast<unsigned>(colour);
    const unsigned rgb = 0x01000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    DebugConsole.Output("setting pad color to 0x%x\n", rgb);
}

void gamepad_set_colour(int device, int colour) {
    gamepad_set_color(device, colour);
}

namespace {

#define PAD_ROUTINE(name)                                                                                 \
    void F_##name(ScriptValue& result, CInstance*, CInstance*, int, [[maybe_unused]] ScriptValue* args) { \
        value_set_real(&result, 0.0);
#define PAD_DEVICE arg_int32(args, 0)

PAD_ROUTINE(gamepad_is_supported)
value_set_real(&result, gamepad_is_supported());
}
PAD_ROUTINE(gamepad_get_device_count)
value_set_real(&result, gamepad_get_device_count());
}
PAD_ROUTINE(gamepad_is_connected)
value_set_real(&result, gamepad_is_connected(PAD_DEVICE));
}
void F_gamepad_get_description(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    text_set(&result, gamepad_get_description(PAD_DEVICE));
}
PAD_ROUTINE(gamepad_get_button_threshold)
value_set_real(&result, gamepad_get_button_threshold(PAD_DEVICE));
}
PAD_ROUTINE(gamepad_set_button_threshold)
gamepad_set_button_threshold(PAD_DEVICE, arg_float(args, 1));
}
PAD_ROUTINE(gamepad_get_axis_deadzone)
value_set_real(&result, gamepad_get_axis_deadzone(PAD_DEVICE));
}
PAD_ROUTINE(gamepad_set_axis_deadzone)
gamepad_set_axis_deadzone(PAD_DEVICE, arg_float(args, 1));
}
PAD_ROUTINE(gamepad_button_count)
value_set_real(&result, gamepad_button_count(PAD_DEVICE));
}
PAD_ROUTINE(gamepad_button_check)
value_set_real(&result, gamepad_button_check(PAD_DEVICE, arg_int32(args, 1)));
}
PAD_ROUTINE(gamepad_button_check_pressed)
value_set_real(&result, gamepad_button_check_pressed(PAD_DEVICE, arg_int32(args, 1)));
}
PAD_ROUTINE(gamepad_button_check_released)
value_set_real(&result, gamepad_button_check_released(PAD_DEVICE, arg_int32(args, 1)));
}
PAD_ROUTINE(gamepad_button_value)
value_set_real(&result, gamepad_button_value(PAD_DEVICE, arg_int32(args, 1)));
}
PAD_ROUTINE(gamepad_axis_count)
value_set_real(&result, gamepad_axis_count(PAD_DEVICE));
}
PAD_ROUTINE(gamepad_axis_value)
value_set_real(&result, gamepad_axis_value(PAD_DEVICE, arg_int32(args, 1)));
}
PAD_ROUTINE(gamepad_set_vibration)
gamepad_set_vibration(PAD_DEVICE, arg_float(args, 1), arg_float(args, 2));
}
PAD_ROUTINE(gamepad_set_color)
gamepad_set_color(PAD_DEVICE, arg_int32(args, 1));
}
PAD_ROUTINE(gamepad_set_colour)
gamepad_set_colour(PAD_DEVICE, arg_int32(args, 1));
}

#undef PAD_DEVICE
#undef PAD_ROUTINE

}  // namespace

void register_gamepad_functions(const BuiltinContext& builtins) {
    static constexpr BuiltinEntry kEntries[] = {
        {"gamepad_is_supported", F_gamepad_is_supported, 0, 1},
        {"gamepad_get_device_count", F_gamepad_get_device_count, 0, 1},
        {"gamepad_is_connected", F_gamepad_is_connected, 1, 1},
        {"gamepad_get_description", F_gamepad_get_description, 1, 1},
        {"gamepad_get_button_threshold", F_gamepad_get_button_threshold, 1, 1},
        {"gamepad_set_button_threshold", F_gamepad_set_button_threshold, 2, 1},
        {"gamepad_get_axis_deadzone", F_gamepad_get_axis_deadzone, 1, 1},
        {"gamepad_set_axis_deadzone", F_gamepad_set_axis_deadzone, 2, 1},
        {"gamepad_button_count", F_gamepad_button_count, 1, 1},
        {"gamepad_button_check", F_gamepad_button_check, 2, 1},
        {"gamepad_button_check_pressed", F_gamepad_button_check_pressed, 2, 1},
        {"gamepad_button_check_released", F_gamepad_button_check_released, 2, 1},
        {"gamepad_button_value", F_gamepad_button_value, 2, 1},
        {"gamepad_axis_count", F_gamepad_axis_count, 1, 1},
        {"gamepad_axis_value", F_gamepad_axis_value, 2, 1},
        {"gamepad_set_vibration", F_gamepad_set_vibration, 3, 1},
        {"gamepad_set_color", F_gamepad_set_color, 2, 1},
        {"gamepad_set_colour", F_gamepad_set_colour, 2, 1},
    };
    add_builtins(builtins, kEntries);
    gamepad_init_library();
}
