#include "engine/io/gamepad_builtins.h"

#include <algorithm>

#include "engine/base/diagnostic_output.h"
#include "engine/io/gamepad.h"
#include "platform/input/pad_devices.h"

namespace {

// The first use without a pad library says so once per run.
void WarnWithoutLibrary() {
    static bool warned = false;
    if (PadDevices_Started() || warned) return;
    warned = true;
    DiagnosticOutput("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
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
    return pad != nullptr ? pad->buttonThreshold : 0.0;
}

void gamepad_set_button_threshold(int device, float threshold) {
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    if (threshold < 0.0f || threshold > 1.0f) {
        gamepad_report_range_error("Button threshold is outside the accepted range");
        return;
    }
    pad->buttonThreshold = threshold;
}

double gamepad_get_axis_deadzone(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->axisDeadzone : 0.0;
}

void gamepad_set_axis_deadzone(int device, float deadzone) {
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    if (deadzone < 0.0f || deadzone > 1.0f) {
        gamepad_report_range_error("Axis dead zone is outside the accepted range");
        return;
    }
    pad->axisDeadzone = deadzone;
}

double gamepad_button_count(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->Connected() ? pad->ButtonCount() : 0.0;
}

double gamepad_button_check(int device, int button) {
    WarnWithoutLibrary();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonDown(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_check_pressed(int device, int button) {
    WarnWithoutLibrary();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonPressed(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_check_released(int device, int button) {
    WarnWithoutLibrary();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->ButtonReleased(Gamepad_TranslateButton(device, button)) ? 1.0 : 0.0;
}

double gamepad_button_value(int device, int button) {
    WarnWithoutLibrary();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->ButtonValue(Gamepad_TranslateButton(device, button)) : 0.0;
}

double gamepad_axis_count(int device) {
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr && pad->Connected() ? pad->AxisCount() : 0.0;
}

double gamepad_axis_value(int device, int axis) {
    WarnWithoutLibrary();
    const CGamepad* pad = gamepad_slot(device);
    return pad != nullptr ? pad->AxisValue(Gamepad_TranslateAxis(device, axis)) : 0.0;
}

void gamepad_set_vibration(int device, float left, float right) {
    WarnWithoutLibrary();
    CGamepad* pad = gamepad_slot(device);
    if (pad == nullptr) return;
    pad->vibrationLeft = Clamp01(left);
    pad->vibrationRight = Clamp01(right);
}

void gamepad_set_color(int device, int colour) {
    WarnWithoutLibrary();
    if (gamepad_slot(device) == nullptr) return;
    const unsigned c = static_cast<unsigned>(colour);
    const unsigned rgb = 0x01000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    DiagnosticOutput("setting pad color to 0x%x\n", rgb);
}

void gamepad_set_colour(int device, int colour) {
    gamepad_set_color(device, colour);
}
