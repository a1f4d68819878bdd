#pragma once
// The sizes of the input: keys, mouse devices and buttons, the typed text, the pointer records, the
// steps of the "-record"/"-playback" file, the gamepad slots and the virtual keys.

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

// Gamepad slots: four of the XInput layout, then eight of the DirectInput layout.
constexpr int kGamepadXInputSlots = 4;
constexpr int kGamepadDirectInputSlots = 8;
constexpr int kGamepadDescriptionSize = 512;

// Virtual keys, each on screen while in use.
constexpr int kVirtualKeySlots = 128;
