#pragma once
// Shared set-up for graphics tests: one offscreen window with a real OpenGL device, and a
// console that records what it is given.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/code/consoles.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/window_setup.h"
#include "platform/window/game_window.h"

// Creates the window and device once per process (240 x 320 unless given); false when no
// OpenGL context can be made here.
inline bool graphics_test_device_ready(int width = 240, int height = 320) {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) {
        create_game_window(width, height, 0, "test");
        state = g_game_window.handle != nullptr && GR_D3D_Init(width, height, 0) ? 1 : -1;
    }
    return state == 1;
}

struct RecordingConsole {
    std::string text;
};

// Puts a recording console in place of the error console for the scope.
class ErrorConsoleCapture {
public:
    ErrorConsoleCapture() { DebugConsole.CaptureInto(&console.text); }
    ~ErrorConsoleCapture() { DebugConsole.CaptureInto(nullptr); }
    RecordingConsole console;
};
