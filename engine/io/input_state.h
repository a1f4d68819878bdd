#pragma once
// The keyboard and mouse record: the step state that scripts read during a step, and its form in
// the "-record"/"-playback" file, and the message-time state latched into it. The operations on
// them are in keyboard_mouse.h and pending_input.h.

#include <cstddef>
#include <cstdint>

#include "engine/io/input_limits.h"

// A touch or pointer record: bit 31 of state is set while the pointer is pressed.
struct PointerRecord {
    uint32_t state;
    int32_t x;
    int32_t y;
    int32_t word3;
    int32_t word4;
};
static_assert(sizeof(PointerRecord) == 20);

// The step state. Mouse arrays are device-major with three buttons per device.
struct InputState {
    uint16_t last_char;
    uint16_t typed_text[kTypedTextMaxUnits + 1];
    int32_t last_key;
    int32_t current_key;
    uint8_t key_down[kInputKeyCount];
    uint8_t key_released[kInputKeyCount];
    uint8_t key_pressed[kInputKeyCount];
    int32_t last_button[kMouseDeviceCount];
    int32_t current_button[kMouseDeviceCount];
    uint8_t button_down[kMouseButtonSlots];
    uint8_t button_released[kMouseButtonSlots];
    uint8_t button_pressed[kMouseButtonSlots];
    uint8_t wheel_up[kMouseDeviceCount];
    uint8_t wheel_down[kMouseDeviceCount];
    int32_t cursor_x;
    int32_t cursor_y;
    // Device 0's position in window pixels.
    int32_t mouse_x;
    int32_t mouse_y;
    int32_t raw_x[kMouseDeviceCount];
    int32_t raw_y[kMouseDeviceCount];
};

// The message-time state, written by the window's handlers (pending_input.h) as events arrive.
struct PendingInput {
    uint8_t key_down[kInputKeyCount];
    uint8_t key_pressed[kInputKeyCount];
    uint8_t key_released[kInputKeyCount];
    int32_t current_key;
    int32_t previous_current_key;
    int32_t last_key;
    uint16_t last_char;
    uint16_t typed_text[kTypedTextMaxUnits + 1];
    uint8_t mouse_down[kMouseButtonCount];
    uint8_t mouse_pressed[kMouseButtonCount];
    uint8_t mouse_released[kMouseButtonCount];
    int32_t current_button;
    int32_t last_button;
    uint8_t wheel_up;
    uint8_t wheel_down;
    int32_t pointer_x;
    int32_t pointer_y;
    // The next latch first copies the step state into this record.
    bool resynchronise = true;
};

// The record of a step state, and back; reading ends the typed text within its buffer.
void Input_EncodeRecord(const InputState& state, uint8_t* record);
void Input_DecodeRecord(const uint8_t* record, InputState* state);
// The bytes a step takes in the file (out holds kInputStepMaxSize): the record, marked and followed
// by the other devices' positions when any is set. Returns their count.
size_t Input_EncodeStep(const InputState& state, uint8_t* out);
// The positions of devices 1..9 from a block that followed a marked record; null for a plain
// record, whose devices 1..9 are at (0, 0).
void Input_DecodePointerBlock(const uint8_t* block, InputState* state);
