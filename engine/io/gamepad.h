#pragma once
// Gamepads: four slots of the XInput layout (0..3; 16 buttons, 4 axes) and, unless "-nodirectinput"
// is given, eight of the DirectInput layout (4..11; 128 buttons, 40 axes), polled once per step.
// The devices behind them come from platform/input/pad_devices.h.

#include <cstdint>

#include "engine/io/input_limits.h"
#include "engine/io/io_hooks.h"

class CGamepad {
public:
    CGamepad(int buttonCount, int axisCount);
    ~CGamepad();
    CGamepad(const CGamepad&) = delete;
    CGamepad& operator=(const CGamepad&) = delete;

    void ClearValues();
    // A change posts "gamepad discovered" or "gamepad lost"; disconnected pads lose their values.
    void SetConnected(bool connected);
    bool Connected() const { return connected_; }
    // Current values become the previous ones; the new ones become current.
    void Update(const float* buttons, const float* axes);
    void SetDescription(const char* text);
    const char* Description() const { return description_; }
    int ButtonCount() const { return button_count_; }
    int AxisCount() const { return axis_count_; }

    // Queries take translated codes (Gamepad_TranslateButton / Gamepad_TranslateAxis).
    bool ButtonDown(int code) const;
    bool ButtonPressed(int code) const;
    bool ButtonReleased(int code) const;
    float ButtonValue(int code) const;
    float AxisValue(int code) const;

    float button_threshold = 0.5f;
    float axis_deadzone = 0.0f;
    float vibration_left = 0.0f;
    float vibration_right = 0.0f;

private:
    bool Down(int code, const float* buttons, const float* axes) const;
    float DirectionValue(int code, const float* axes) const;

    bool connected_ = false;
    int button_count_;
    int axis_count_;
    float* previous_buttons_;
    float* current_buttons_;
    float* current_axes_;
    float* previous_axes_;
    char description_[kGamepadDescriptionSize] = {};
};

// Script codes (gp_* constants or raw indices) to the slot's internal codes.
int Gamepad_TranslateButton(int slot, int code);
int Gamepad_TranslateAxis(int slot, int code);

// The pad table; a slot may be null.
int gamepad_count();
CGamepad* gamepad_slot(int slot);
void gamepad_set_count(int count);

// Start-up: gamepad_init_library loads the XInput stand-in (the loading half of the registration);
// the window creation then calls gamepad_create_directinput_slots and directinput_init.
bool gamepad_init_library();
void gamepad_create_directinput_slots();
int directinput_init();
void gamepad_create_slots(int directInputSlots);
// On a device change.
void xinput_scan_devices();
void directinput_rescan_devices();
// Per step, after the keyboard and mouse latch.
void gamepad_poll_all();
void gamepad_announce_connected();
void gamepad_shutdown();

// Bit 2 of the game data's feature mask: the XInput slots are scanned and polled only when set.
void gamepad_set_xinput_enabled_by_header(bool enabled);

// Connection changes go onto the asynchronous request list and range errors to the error report
// unless a poster or reporter is set (io_hooks.h).
void gamepad_set_event_poster(GamepadEventPoster poster);
void gamepad_set_error_reporter(GamepadErrorReporter reporter);
void gamepad_report_range_error(const char* text);
