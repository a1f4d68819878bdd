#pragma once
// The keyboard and mouse state that scripts read during a step, the operations of the keyboard and
// mouse built-ins on it, the once-per-step update (IO_Step) and the recording and playback of that
// state to a file. The message-time side is PendingInput (pending_input.h); the virtual keys are in
// virtual_keys.h.

#include <cstddef>
#include <cstdint>

constexpr int kInputKeyCount = 256;
constexpr int kMouseDeviceCount = 10;
constexpr int kMouseButtonCount = 3;
constexpr int kMouseButtonSlots = kMouseDeviceCount * kMouseButtonCount;
constexpr int kTypedTextMaxUnits = 1024;
constexpr int kPointerRecordCount = 128;
// One step of the "-record"/"-playback" file.
constexpr size_t kInputRecordSize = 3034;
// When any of devices 1..9 has a position off (0, 0), their positions follow the step's record as
// nine pairs of 32-bit x, y, and the record's last typed-text unit, otherwise always the text's
// terminating 0, holds the mark. Files without fingers beyond device 0 keep the plain layout, and
// plain files play as before.
constexpr uint16_t kInputPointerMark = 0x5054;
constexpr size_t kInputPointerMarkOffset = 2050;
constexpr size_t kInputPointerBlockSize = (kMouseDeviceCount - 1) * 8;
constexpr size_t kInputStepMaxSize = kInputRecordSize + kInputPointerBlockSize;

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

// Before every loop pass: the message-time pointer records become the step records.
void IO_CopyPointerRecords();

// Keyboard. Keys outside 0..255 read as false and are ignored by setters.
int IO_GetLastChar();
void IO_SetLastChar(int c);
// UTF-8 form of the typed text, in one buffer reused by every call.
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);
int IO_GetLastKey();
void IO_SetLastKey(int k);
int IO_GetCurrentKey();
void IO_SetCurrentKey(int k);
bool IO_KeyDown(int k);
bool IO_KeyPressed(int k);
bool IO_KeyReleased(int k);
void IO_KeyClear(int k);
int IO_KeyboardGetMap(int k);
void IO_KeyboardSetMap(int k, int v);

// Mouse: devices 0..9, buttons 1..3; outside these getters give 0 and setters do nothing.
int IO_MouseLastButton(int d);
void IO_SetMouseLastButton(int b, int d);
int IO_MouseCurrentButton(int d);
void IO_SetMouseCurrentButton(int b, int d);
bool IO_MouseButtonDown(int b, int d);
bool IO_MouseButtonPressed(int b, int d);
bool IO_MouseButtonReleased(int b, int d);
bool IO_MouseWheelUp(int d);
bool IO_MouseWheelDown(int d);
void IO_MouseClear(int b, int d);

// State as a whole.
void IO_Init();
void IO_ClearState();
void IO_KeyboardClearAll();
void IO_Step();
void IO_End();

// Recording and playback (flags and file name from the command line, opened by IO_Init).
bool IO_IsRecording();
bool IO_IsPlayingBack();
void Input_RecordFrame();
void Input_PlaybackFrame();
// The record of a step state, and back; reading ends the typed text within its buffer.
void Input_EncodeRecord(const InputState& state, uint8_t* record);
void Input_DecodeRecord(const uint8_t* record, InputState* state);
// The bytes a step takes in the file (out holds kInputStepMaxSize): the record, marked and followed
// by the other devices' positions when any is set. Returns their count.
size_t Input_EncodeStep(const InputState& state, uint8_t* out);
// The positions of devices 1..9 from a block that followed a marked record; null for a plain
// record, whose devices 1..9 are at (0, 0).
void Input_DecodePointerBlock(const uint8_t* block, InputState* state);
