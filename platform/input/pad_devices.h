#pragma once
// Game controllers and joysticks over SDL2, in the two layouts the engine's pad slots expect:
// game controllers fill four user slots with the XInput-style layout; every other joystick is a
// device of the DirectInput-style layout (axes -1000..1000, point-of-view in hundredths of degrees).

#include <cstdint>

// Starts SDL's joystick and game-controller systems; false when they cannot start.
bool PadDevices_Start();
void PadDevices_Stop();
bool PadDevices_Started();
// Reads the devices' newest state (also done by the window's event pump).
void PadDevices_Update();

// XInput-style state: buttons bit 0 pad up, 1 down, 2 left, 3 right, 4 start, 5 back, 6 left stick,
// 7 right stick, 8 left shoulder, 9 right shoulder, 12 A, 13 B, 14 X, 15 Y; sticks with y up.
struct XPadState {
    uint16_t buttons;
    uint8_t left_trigger;
    uint8_t right_trigger;
    int16_t thumb_lx;
    int16_t thumb_ly;
    int16_t thumb_rx;
    int16_t thumb_ry;
};
constexpr int kXPadUsers = 4;

// Gives free user slots to attached controllers not yet placed and frees the slots of detached ones.
void XPad_Refresh();
// False when no attached controller holds the user slot.
bool XPad_GetState(int user, XPadState* state);
// Capability sub-type: 1 standard gamepad; -1 when the slot is empty.
int XPad_GetSubType(int user);

constexpr int kDPadAxes = 32;
constexpr int kDPadPovs = 4;
constexpr int kDPadButtons = 128;
constexpr uint32_t kDPadPovCentred = 0xFFFFFFFFu;

// Axes 0..5 X, Y, Z, X/Y/Z rotation, 6 and 7 sliders, 8..31 velocity, acceleration, force.
struct DPadState {
    int32_t axes[kDPadAxes];
    uint32_t pov[kDPadPovs];
    uint8_t buttons[kDPadButtons];
};

struct DPadDevice;
using DPadId = int32_t;

// Attached joysticks that are not game controllers, up to capacity; returns the count.
int DPad_Enumerate(DPadId* ids, int capacity);
DPadDevice* DPad_Open(DPadId id);
void DPad_Close(DPadDevice* device);
DPadId DPad_Id(const DPadDevice* device);
// False once the device is detached.
bool DPad_Read(DPadDevice* device, DPadState* state);
int DPad_ButtonCount(const DPadDevice* device);
const char* DPad_ProductName(const DPadDevice* device);
