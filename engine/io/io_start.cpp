/*
 * Runs input start-up as three calls in a fixed order; a null options skips only the last.
 */
#include "engine/io/io_start.h"

#include "engine/io/input_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/virtual_keys.h"
#include "engine/io/window_input.h"

void io_start(const IniFile* options) {
    IO_Init();
    IO_ListenToWindow();
    if (options != nullptr) IO_ReadVirtualKeysIni(*options);
}
