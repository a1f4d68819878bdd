#pragma once
// Shared set-up for graphics tests: one offscreen window with a real OpenGL device, and a
// console that records what it is given.

#include <cstdarg>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/code/consoles.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_setup.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"

// Creates the window and device (240 x 320 unless given) when there are none, as at the first
// use or after an engine reset released them; false when no OpenGL context can be made here.
inline bool graphics_test_device_ready(int width = 240, int height = 320) {
    static bool failed = false;
    if (!failed && !display_device_exists()) {
        if (g_game_window.handle == nullptr) create_game_window(width, height, 0, "test");
        failed = g_game_window.handle == nullptr || !GR_D3D_Init(width, height, 0);
    }
    return !failed;
}

// The states a test's frame starts from: the defaults, over the whole 240 x 320 back buffer with
// one unit a pixel, whatever view an earlier case drew through.
inline void graphics_test_default_states() {
    RenderStateCache::reset();
    render_state_defaults_apply();
    set_viewport(0, 0, 240, 320);
    set_view_area(0, 0, 240, 320, 0);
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

// A frame under way on the whole 240 x 320 back buffer: default states, opaque black, the draw
// colour reset and texture interpolation off. Skipped where no device can be made.
class GraphicsFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        graphics_test_default_states();
        ASSERT_TRUE(Start_Frame());
        device_clear(0xFF000000, 1.0f, 0, 7);
        draw_colour_reset();
        texture_set_interpolation_direct(false);
    }
    void TearDown() override {
        if (display_device_exists()) End_Frame(false);
    }
    // The target's pixel (after drawing what is batched) as 0xAARRGGBB.
    static uint32_t ReadPixel(int x, int y) {
        GraphicsFlush();
        uint32_t p = 0;
        EXPECT_TRUE(g_gpu_device.ReadPixels(x, y, 1, 1, &p));
        return p;
    }
};

// Whether the red, green and blue bytes of two pixels differ by at most the tolerance.
inline bool ChannelsNear(uint32_t a, uint32_t e, int tolerance) {
    for (int s = 0; s < 24; s += 8) {
        const int d = int((a >> s) & 0xFF) - int((e >> s) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// A game's vertex program: the position through pv_Matrices[4] (world, view and projection), the
// texture coordinate handed on as v_uv.
inline constexpr const char* kTexturedVertexGlsl = R"(
in vec3 in_Position;
in vec2 in_TextureCoord;
uniform mat4 pv_Matrices[5];
out vec2 v_uv;
void main() {
    gl_Position = pv_Matrices[4] * vec4(in_Position, 1.0);
    v_uv = in_TextureCoord;
})";
