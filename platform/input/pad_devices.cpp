/*
 * Keeps up to four game controllers in fixed user slots and opens the remaining joysticks one by
 * one as caller-owned devices, all on SDL. PadDevices_Start has to succeed first: until then the
 * slot functions, the enumeration and opening a device report nothing. XPad_Refresh decides which
 * controller sits in which slot, PadDevices_Update fetches new input, and the state readers
 * convert SDL's values to the ranges of the two layouts. Devices are matched by SDL instance id,
 * since a device index can shift when something is plugged in or removed.
 */
#include "platform/input/pad_devices.h"

#include <SDL.h>

#include "platform/input/hat_pov.h"

#include <cmath>
#include <cstring>

struct DPadDevice {
    SDL_Joystick* joystick;
    DPadId id;
};

namespace {

constexpr Uint32 kPadSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
bool g_started = false;
SDL_GameController* g_users[kXPadUsers] = {};

// Keeps XPad_Refresh from putting one controller into two slots.
bool user_held_by(SDL_JoystickID id) {
    for (SDL_GameController* controller : g_users) {
        if (controller != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id)
            return true;
    }
    return false;
}

// SDL's sticks grow downwards, the layout's upwards. -32768 has no positive counterpart in 16
// bits, so it becomes 32767.
int16_t Flip(int16_t v) {
    return static_cast<int16_t>(v == INT16_MIN ? INT16_MAX : -v);
}

// Scales 0..32767 to 0..255, rounding down: 16384 gives 127 and 32767 gives 255. The product is
// computed as int, so it does not overflow.
uint8_t trigger_byte(int16_t v) {
    return static_cast<uint8_t>(v <= 0 ? 0 : v * 255 / 32767);
}

// Each side has its own divisor, so that -32768 gives exactly -1000 and 32767 exactly 1000.
int32_t direct_axis(int16_t v) {
    return static_cast<int32_t>(std::lround(v * 1000.0 / (v < 0 ? 32768.0 : 32767.0)));
}

}  // namespace

// Starts are not counted: after several successful calls a single PadDevices_Stop shuts the
// systems down.
bool PadDevices_Start() {
    if (g_started) return true;
    g_started = SDL_InitSubSystem(kPadSystems) == 0;
    return g_started;
}

void PadDevices_Stop() {
    if (!g_started) return;
    // The controllers are closed while their SDL system is still running.
    for (SDL_GameController*& controller : g_users) {
        if (controller != nullptr) SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    SDL_QuitSubSystem(kPadSystems);
    g_started = false;
}

bool PadDevices_Started() {
    return g_started;
}

void PadDevices_Update() {
    if (g_started) SDL_JoystickUpdate();
}

void XPad_Refresh() {
    if (!g_started) return;
    // Detached controllers go first, so their slots can be filled again in the same call. The
    // others keep their slot number.
    for (SDL_GameController*& controller : g_users) {
        if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i) || user_held_by(SDL_JoystickGetDeviceInstanceID(i))) continue;
        // Takes the lowest free slot. With all four in use the controller stays unopened until a
        // later call finds room.
        for (SDL_GameController*& controller : g_users) {
            if (controller != nullptr) continue;
            controller = SDL_GameControllerOpen(i);
            break;
        }
    }
}

bool XPad_GetState(int user, XPadState* state) {
    if (!g_started || user < 0 || user >= kXPadUsers) return false;
    SDL_GameController* c = g_users[user];
    if (c == nullptr || !SDL_GameControllerGetAttached(c)) return false;
    static constexpr struct {
        SDL_GameControllerButton button;
        int bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
        {SDL_CONTROLLER_BUTTON_START, 4},        {SDL_CONTROLLER_BUTTON_BACK, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_A, 12},           {SDL_CONTROLLER_BUTTON_B, 13},
        {SDL_CONTROLLER_BUTTON_X, 14},           {SDL_CONTROLLER_BUTTON_Y, 15},
    };
    // Built in a local and copied at the end, so a failed call leaves the caller's state
    // untouched. Bits 10 and 11 have no button and stay 0.
    XPadState s{};
    for (const auto& entry : kButtons) {
        if (SDL_GameControllerGetButton(c, entry.button) != 0)
            s.buttons |= static_cast<uint16_t>(1u << entry.bit);
    }
    s.left_trigger = trigger_byte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.right_trigger = trigger_byte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s.thumb_lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    s.thumb_ly = Flip(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    s.thumb_rx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    s.thumb_ry = Flip(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    *state = s;
    return true;
}

int XPad_GetSubType(int user) {
    if (!g_started || user < 0 || user >= kXPadUsers || g_users[user] == nullptr) return -1;
    return 1;
}

int DPad_Enumerate(DPadId* ids, int capacity) {
    if (!g_started) return 0;
    int found = 0;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && found < capacity; ++i) {
        if (SDL_IsGameController(i)) continue;
        // The instance id is what DPad_Open looks for.
        ids[found++] = SDL_JoystickGetDeviceInstanceID(i);
    }
    return found;
}

// The caller owns the result and releases it with DPad_Close; null means the id is no longer
// attached or SDL could not open it.
DPadDevice* DPad_Open(DPadId id) {
    if (!g_started) return nullptr;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        return joystick != nullptr ? new DPadDevice{joystick, id} : nullptr;
    }
    return nullptr;
}

void DPad_Close(DPadDevice* device) {
    if (device == nullptr) return;
    SDL_JoystickClose(device->joystick);
    delete device;
}

DPadId DPad_Id(const DPadDevice* device) {
    return device->id;
}

bool DPad_Read(DPadDevice* device, DPadState* state) {
    if (device == nullptr || !SDL_JoystickGetAttached(device->joystick)) return false;
    SDL_Joystick* j = device->joystick;
    // Axes and buttons the device lacks read as 0. Missing hats need kDPadPovCentred instead,
    // because 0 is a direction (up).
    std::memset(state, 0, sizeof *state);
    const int axes = SDL_JoystickNumAxes(j);
    for (int i = 0; i < axes && i < kDPadAxes; ++i) state->axes[i] = direct_axis(SDL_JoystickGetAxis(j, i));
    const int hats = SDL_JoystickNumHats(j);
    for (int i = 0; i < kDPadPovs; ++i)
        state->pov[i] = i < hats ? hat_pov(SDL_JoystickGetHat(j, i), kDPadPovCentred) : kDPadPovCentred;
    const int buttons = SDL_JoystickNumButtons(j);
    for (int i = 0; i < buttons && i < kDPadButtons; ++i)
        state->buttons[i] = SDL_JoystickGetButton(j, i) != 0 ? 0x80 : 0;
    return true;
}

int DPad_ButtonCount(const DPadDevice* device) {
    // The device's own count, not capped at kDPadButtons as the reading in DPad_Read is.
    return SDL_JoystickNumButtons(device->joystick);
}

const char* DPad_ProductName(const DPadDevice* device) {
    const char* name = SDL_JoystickName(device->joystick);
    return name != nullptr ? name : "";
}
