#pragma once
// The two joysticks of the legacy joystick interface (system identifiers 0 and 1), over SDL
// joysticks: the first two attached joysticks, game controllers included. Positions are 0..65535
// with the centre at 32768; the point of view is in hundredths of degrees clockwise from up,
// kLegacyPovCentred when centred. Every query reads the device at the moment of the call.

#include <cstdint>

constexpr int kLegacyJoystickCount = 2;
constexpr uint32_t kLegacyPovCentred = 0xFFFF;

struct LegacyJoystickCaps {
    char name[260];
    int32_t axes;
    int32_t buttons;
    // Any of a Z, R, U or V axis or a point-of-view control.
    bool extra_caps;
};

// Positions of axes X, Y, Z, R, U, V.
struct LegacyJoystickPosition {
    uint32_t axes[6];
    uint32_t buttons;  // bit n-1: button n held (buttons 1..32)
    uint32_t pov;
};

// False when the identifier is not 0 or 1, the joystick system is not running or no such joystick
// is attached.
bool LegacyJoystick_GetCaps(int id, LegacyJoystickCaps* caps);
bool LegacyJoystick_GetPosition(int id, LegacyJoystickPosition* position);
// Forgets the opened devices.
void LegacyJoystick_CloseAll();
