#pragma once
// Virtual keys: screen rectangles (GUI coordinates) that act as a key or a mouse button of device 0
// while a pointer presses inside them. Configured from "options.ini" or by the virtual_key_*
// built-ins, whose handle is the slot index + 1.

#include <cstdint>

#include "engine/io/input_limits.h"
#include "engine/io/virtual_keys_types.h"

class IniFile;

// The table (null before IO_Init and after IO_End) and its slot count.
VirtualKey* IO_VirtualKeys();
int IO_VirtualKeyCount();
// The texture name read from the INI file (kept, not used); "" when none.
const char* IO_VirtualKeyTexture();

void IO_VirtualKeysInit();
void IO_VirtualKeysFree();
void IO_ReadVirtualKeysIni(const IniFile& ini);
// The first free slot, or -1.
int IO_VirtualKeyAlloc();
void IO_VirtualKeyDelete(int slot);
void IO_VirtualKeysClear();
void IO_VirtualKeysStep();
