#pragma once
// Puts the input state back to a fresh run with the given record/playback options.

#include <cstring>
#include <string>

#include "engine/base/command_line.h"
#include "engine/io/input_state.h"
#include "engine/io/io_state.h"
#include "engine/io/keyboard_mouse.h"
#include "engine/io/pending_input.h"

inline void ResetInput(bool record = false, bool playback = false, const std::string& file = "") {
    IO_End();
    CommandLineOptions& options = CommandLine_Options();
    options.record = record;
    options.record_file = record ? file : "";
    options.playback = playback;
    options.playback_file = playback ? file : "";
    std::memset(&g_io.input.state, 0, sizeof g_io.input.state);
    std::memset(g_io.input.message_pointers, 0, sizeof g_io.input.message_pointers);
    pending_input_reset();
    IO_Init();
    // The first latch takes the step state over into the pending record.
    latch_input_state();
}
