// The display and window built-ins on the test window: the device reset settings, full screen,
// size requests and minimum sizes, carried out through the main loop's resize countdown. The
// same tests run in a real X11 window under Xvfb (the xvfb.window test sets XVFB_WINDOW_CHECK).
#include "engine/graphics/display_builtins.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/memory_manager.h"
#include "engine/graphics/draw_shapes.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_control.h"
#include "engine/graphics/window_setup.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/harness/bounded_wait.h"

namespace {

// Calls through the registered table by name, as a script would, and reads the numeric field of
// the answer. It suits built-ins that return numbers; the caption and the rectangles are read from
// the value itself.
double CallDisplayReal(const char* name, std::vector<ScriptValue> args = {}) {
    return call_builtin(name, std::move(args)).real;
}

// The variable's presence is what counts; its value is not looked at.
bool UnderXvfb() {
    return std::getenv("XVFB_WINDOW_CHECK") != nullptr;
}

// Runs the main loop's countdown step until the countdown is over (at most 11 passes).
void RunCountdown() {
    // A size request sets the countdown to 10, so 11 passes leave one to spare, and a countdown
    // that sticks fails the check below instead of hanging the test.
    for (int i = 0; i < 11 && g_game_window.resize_countdown > 0; ++i) window_resize_countdown_step();
    EXPECT_EQ(g_game_window.resize_countdown, 0);
}

// The desktop applies size changes when it gets to them: pumps events until the window reports
// what is awaited.
::testing::AssertionResult WindowReaches(const std::string& what, bool (*done)()) {
    // The condition is a plain function pointer, so the lambdas passed in cannot capture. Tests
    // that compare with computed values keep those in static locals.
    return harness::WaitUntil(
        "the window to reach " + what, done, [] { SDL_PumpEvents(); }, harness::kWaitBound,
        std::chrono::milliseconds(5));
}

// The tests share one window and one device, so TearDown undoes whatever a test may have changed
// and each test can count on starting at 240 x 320, windowed.
class DisplayWindowBuiltins : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) {
            if (UnderXvfb()) {
                // The Xvfb run exists to test a real window, so a missing device is a failure
                // there; a skip would let that run pass with nothing tested.
                FAIL() << "no OpenGL device in the X11 window";
            } else {
                GTEST_SKIP() << "no OpenGL device";
            }
        }
        if (UnderXvfb()) {
            // Makes sure that SDL really opened an X11 window and did not choose another video
            // driver.
            ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        }
        // Fills the table that call_builtin looks names up in.
        collect_builtins(register_display_functions);
        // Device resets happen between frames, as in the main loop.
        if (g_graphics.display_device.scene_depth != 0) End_Frame(false);
    }
    void TearDown() override {
        // GoogleTest runs TearDown after a skipped or failed SetUp too, when there may be no
        // device to restore.
        if (!display_device_exists()) return;
        // Back to the windowed 240 x 320 test window without limits, no multisampling, no vsync.
        window_set_min_width_direct(0);
        // The minimum sizes go first, as a limit of 260 x 340 left by a test would hold the window
        // above the 240 x 320 asked for below.
        window_set_min_height_direct(0);
        window_set_fullscreen_direct(false);
        // Leaving full screen is carried out by the countdown, so it is finished before the size
        // request starts a countdown of its own.
        RunCountdown();
        window_set_size_direct(240, 320);
        RunCountdown();
        display_set_antialias_level(0);
        display_set_vsync_flag(false);
        g_graphics.display_device.alternate_sync = false;
        // The level and vsync set above are stored settings; the reset makes the device take them
        // up.
        display_reset_device();
        vertex_buffer_method_set(0);
    }
};

TEST_F(DisplayWindowBuiltins, ResetTakesTheLowByteAndVsyncAndTheNextPassResetsTheDevice) {
    // 0x104 & 0xFF is 4, so the level stored is 4 and the higher bits are dropped.
    call_builtin("display_reset", {ScriptValue(0x104), ScriptValue(1)});
    EXPECT_EQ(g_graphics.display_device.multisample_type, 4);
    EXPECT_TRUE(g_graphics.display_device.vsync);
    // The built-in stores the settings and schedules the reset; the device itself is reset on the
    // next pass of the loop.
    EXPECT_EQ(g_game_window.resize_countdown, 1);

    window_resize_countdown_step();
    EXPECT_EQ(g_game_window.resize_countdown, 0);
    EXPECT_TRUE(display_device_exists());
    EXPECT_TRUE(g_graphics.display_device.vsync);
    // The level stays where the device supports it, else the reset falls back to none.
    const bool supported = (g_graphics.display_device.supported_antialiasing & (1u << 4)) != 0;
    // Bit n of the mask stands for level n, so level 4 is tested with 1 << 4, which is 16.
    EXPECT_EQ(g_graphics.display_device.multisample_type, supported ? 4 : 0);

    // Levels that are not accepted are stored as 0 at once, before any reset. 0x1FF is cut to 0xFF
    // first and is refused as well.
    for (int level : {3, 0x1FF, 32}) {
        call_builtin("display_reset", {ScriptValue(level), ScriptValue(0)});
        EXPECT_EQ(g_graphics.display_device.multisample_type, 0) << level;
        EXPECT_FALSE(g_graphics.display_device.vsync);
    }
    call_builtin("display_reset", {ScriptValue(16), ScriptValue(0)});
    // 16 is accepted as a setting whether or not the device supports it; support is considered
    // when the reset runs.
    EXPECT_EQ(g_graphics.display_device.multisample_type, 16);
    RunCountdown();
    EXPECT_TRUE(display_device_exists());
}

TEST_F(DisplayWindowBuiltins, FullScreenIsAppliedAtTheNextPassAndLeftAgain) {
    call_builtin("window_set_fullscreen", {ScriptValue(1)});
    // The getter reports the request at once, although the window changes on the next pass.
    EXPECT_EQ(CallDisplayReal("window_get_fullscreen"), 1);
    EXPECT_EQ(g_game_window.resize_countdown, 1);
    // The windowed size is saved at the request, since the back buffer is about to take the
    // desktop's size. Leaving full screen below brings these numbers back.
    EXPECT_EQ(g_game_window.saved_windowed_w, 240);
    EXPECT_EQ(g_game_window.saved_windowed_h, 320);
    RunCountdown();
    // Full screen as the window manager shows it, or, where none can (none at all, or one without
    // the full-screen state), covering the screen by itself.
    if (g_graphics.display_device.adapter_count > 0) {
        EXPECT_EQ(g_graphics.display_device.back_buffer_w, g_graphics.display_device.adapters[0].desktop_w);
        EXPECT_EQ(g_graphics.display_device.back_buffer_h, g_graphics.display_device.adapters[0].desktop_h);
    }
    // Static because the lambda below cannot capture; both are filled in again on each run.
    static int desktop_w = 0, desktop_h = 0;
    window_get_screen_size(desktop_w, desktop_h);
    EXPECT_TRUE(WindowReaches("full screen", [] {
        // SDL's desktop full-screen value contains the plain full-screen bit, so this test accepts
        // either kind. The size comparison covers a window that fills the screen without the flag.
        return (SDL_GetWindowFlags(g_game_window.handle) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 ||
               (window_get_width_direct() == desktop_w && window_get_height_direct() == desktop_h);
    }));

    call_builtin("window_set_fullscreen", {ScriptValue(0)});
    EXPECT_EQ(CallDisplayReal("window_get_fullscreen"), 0);
    RunCountdown();
    EXPECT_EQ(SDL_GetWindowFlags(g_game_window.handle) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(g_graphics.display_device.back_buffer_w, 240);
    EXPECT_EQ(g_graphics.display_device.back_buffer_h, 320);
    // The back buffer has its size as soon as the countdown ends, but the desktop may resize the
    // window later, hence the wait.
    EXPECT_TRUE(WindowReaches(
        "240 x 320", [] { return window_get_width_direct() == 240 && window_get_height_direct() == 320; }));
}

TEST_F(DisplayWindowBuiltins, SizeRequestIsAppliedThroughTheCountdown) {
    call_builtin("window_set_size", {ScriptValue(200), ScriptValue(150)});
    // A size request waits ten passes, where a device reset or a full-screen change waits one.
    EXPECT_EQ(g_game_window.resize_countdown, 10);
    // Until then the new size is held as pending.
    EXPECT_EQ(g_game_window.pending_w, 200);
    RunCountdown();
    EXPECT_EQ(g_graphics.display_device.back_buffer_w, 200);
    EXPECT_EQ(g_graphics.display_device.back_buffer_h, 150);
    EXPECT_TRUE(WindowReaches(
        "200 x 150", [] { return window_get_width_direct() == 200 && window_get_height_direct() == 150; }));
    EXPECT_EQ(CallDisplayReal("window_get_width"), 200);
    EXPECT_EQ(CallDisplayReal("window_get_height"), 150);
}

// After a resize the frame is drawn at the new size and every read gives it whole (the desktop may
// apply a size a frame late, and a fixed-size window surface never follows it).
TEST_F(DisplayWindowBuiltins, AFrameAfterAResizeIsWholeInEveryRead) {
    constexpr int kW = 320, kH = 400;  // larger than the window the device was made for
    call_builtin("window_set_size", {ScriptValue(kW), ScriptValue(kH)});
    RunCountdown();
    ASSERT_EQ(g_graphics.display_device.back_buffer_w, kW);
    ASSERT_EQ(g_graphics.display_device.back_buffer_h, kH);
    // The first frame follows the resize directly and the second comes after a present, so a size
    // that takes hold a frame late is caught in either.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(Start_Frame());
        RenderStateCache::reset();
        render_state_defaults_apply();
        // Viewport and view both take the new size; at the old 240 x 320 the rectangle in the
        // corner would fall outside.
        set_viewport(0, 0, kW, kH);
        set_view_area(0, 0, kW, kH, 0);
        device_clear(0xFF604020, 1.0f, 0, 7);  // 0xAABBGGRR: the pixels read 0xFF204060
        draw_colour_reset();
        // Script colours are 0xBBGGRR, so 0x0000FF is red and reads back as 0xFFFF0000.
        draw_set_colour_direct(0x0000FF);
        // Both corners are included, so the square covers 300 to 319 and 380 to 399, up to the
        // last pixel. The cases below test its two corners and the pixel just left of it.
        draw_rectangle_direct(300, 380, 319, 399, false);
        int w = kW, h = kH;
        uint32_t* block = screen_read_pixels(kW, kH, 0, 0, &w, &h);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
        const struct {
            int x, y;
            uint32_t argb;
        } cases[] = {{0, 0, 0xFF204060},
                     {299, 399, 0xFF204060},
                     {300, 380, 0xFFFF0000},
                     {319, 399, 0xFFFF0000},
                     {250, 10, 0xFF204060}};
        for (const auto& c : cases) {
            // The block is read as rows from the top, kW pixels each: (299, 399) is at 399 x 320 +
            // 299 = 127979.
            EXPECT_EQ(block[size_t(c.y) * kW + size_t(c.x)], c.argb)
                << c.x << ", " << c.y << " frame " << frame;
            const uint32_t abgr = draw_getpixel_ext_direct(c.x, c.y);
            // Alpha and green stay in place while red and blue change ends: 0xFF204060 becomes
            // 0xFF604020, the colour given to the clear.
            EXPECT_EQ(abgr, (c.argb & 0xFF00FF00u) | (c.argb & 0xFF) << 16 | (c.argb >> 16 & 0xFF))
                << c.x << ", " << c.y;
        }
        // The caller owns the block that screen_read_pixels returns and frees it in each frame.
        MemFree(block);
        End_Frame(true);
    }
}

TEST_F(DisplayWindowBuiltins, MinimumSizesReachTheWindowAndHoldAgainstSmallerRequests) {
    call_builtin("window_set_min_width", {ScriptValue(260)});
    call_builtin("window_set_min_height", {ScriptValue(340)});
    int min_w = 0, min_h = 0;
    // Asks SDL itself, so the limits are known to have reached the window and not just the stored
    // settings.
    SDL_GetWindowMinimumSize(g_game_window.handle, &min_w, &min_h);
    EXPECT_EQ(min_w, 260);
    EXPECT_EQ(min_h, 340);

    call_builtin("window_set_size", {ScriptValue(100), ScriptValue(100)});
    RunCountdown();
    // At least the minimum is asked for, not exactly it, as the window may remain larger than the
    // limit.
    EXPECT_TRUE(
        WindowReaches("its minimum size of 260 x 340",
                      [] { return window_get_width_direct() >= 260 && window_get_height_direct() >= 340; }))
        << window_get_width_direct() << " x " << window_get_height_direct();
}

TEST_F(DisplayWindowBuiltins, FixedAnswersAndStoredSettings) {
    EXPECT_EQ(CallDisplayReal("window_get_visible"), 1);
    // The call is accepted but changes nothing: the window still reports itself visible.
    call_builtin("window_set_visible", {ScriptValue(0)});
    EXPECT_EQ(CallDisplayReal("window_get_visible"), 1);
    EXPECT_EQ(CallDisplayReal("display_get_orientation"), 0);
    EXPECT_EQ(CallDisplayReal("window_get_sizeable"), 0);
    call_builtin("window_set_colour", {ScriptValue(255)});
    // Set under one spelling and read under the other, so both must share the same stored value.
    EXPECT_EQ(CallDisplayReal("window_get_color"), 255);

    EXPECT_EQ(CallDisplayReal("display_get_windows_vertex_buffer_method"), 0);
    // The setter answers 0, not the value it stored; the getter on the next line shows the change.
    EXPECT_EQ(CallDisplayReal("display_set_windows_vertex_buffer_method", {ScriptValue(2)}), 0);
    EXPECT_EQ(CallDisplayReal("display_get_windows_vertex_buffer_method"), 2);
    call_builtin("display_set_windows_vertex_buffer_method", {ScriptValue(7)});
    // 7 is not accepted, and a refused value leaves the earlier 2 in place.
    EXPECT_EQ(CallDisplayReal("display_get_windows_vertex_buffer_method"), 2);

    EXPECT_EQ(CallDisplayReal("display_set_windows_alternate_sync", {ScriptValue(1)}), 0);
    EXPECT_EQ(CallDisplayReal("display_get_windows_alternate_sync"), 1);
    // A change of alternate sync schedules a device reset, which is run out here so that no
    // countdown is left over.
    EXPECT_EQ(g_game_window.resize_countdown, 1);
    RunCountdown();

    call_builtin("window_set_caption", {ScriptValue("Caption")});
    ScriptValue caption = call_builtin("window_get_caption");
    ASSERT_EQ(caption.kind_of(), VALUE_STRING);
    EXPECT_STREQ(value_get_text(&caption), "Caption");
}

TEST_F(DisplayWindowBuiltins, CenterMovesTheWindowToTheMiddleOfTheDisplay) {
    call_builtin("window_center");
    int outer_w = 0, outer_h = 0;
    ASSERT_TRUE(window_get_outer_size(outer_w, outer_h));
    // Static for the lambda below, and assigned apart from the declaration because a static
    // initialiser runs once and a repeated run would keep old numbers.
    static int expected_x, expected_y;
    expected_x = (display_get_width_direct() - outer_w) / 2;
    expected_y = (display_get_height_direct() - outer_h) / 2;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(g_game_window.handle, &top, &left, nullptr, nullptr);
    // The outer size includes the frame, but the position waited for is that of the area inside
    // it, so the left and top borders are added. For example, 1920 wide with an outer width of 244
    // and a left border of 2 gives 838 + 2 = 840.
    expected_x += left;
    expected_y += top;
    EXPECT_TRUE(WindowReaches(
        "the middle of the display",
        [] { return window_get_x_direct() == expected_x && window_get_y_direct() == expected_y; }))
        << window_get_x_direct() << ", " << window_get_y_direct() << " instead of " << expected_x << ", "
        << expected_y;
}

TEST_F(DisplayWindowBuiltins, RefusedModeAnswersZeroAndStillResetsTheDevice) {
    // A countdown is set by hand so that the test can see the reset end it.
    g_game_window.resize_countdown = 1;
    // No display is expected to offer a mode of 3 x 5, so the request is refused with 0.
    EXPECT_EQ(CallDisplayReal("display_set_size", {ScriptValue(3), ScriptValue(5)}), 0);
    EXPECT_EQ(g_game_window.resize_countdown, 0);  // the reset ends any countdown
    EXPECT_TRUE(display_device_exists());
}

TEST_F(DisplayWindowBuiltins, VisibleRectsGiveEightNumbersPerMonitor) {
    ScriptValue rects = call_builtin("window_get_visible_rects",
                                     {ScriptValue(0), ScriptValue(0), ScriptValue(100), ScriptValue(50)});
    ASSERT_EQ(rects.kind_of(), VALUE_ARRAY);
    ASSERT_NE(rects.array, nullptr);
    const int expected = 8 * g_graphics.display_device.adapter_count;
    // An array without rows counts as length 0, which also matches the expected length when there
    // are no adapters.
    const int length = rects.array->row_count > 0 ? rects.array->rows[0].length : 0;
    EXPECT_EQ(length, expected);
    if (length >= 8) {
        EXPECT_EQ(rects.array->rows[0].items[0].real, 0);    // overlap left
        EXPECT_EQ(rects.array->rows[0].items[2].real, 100);  // overlap right
    }
}

// Uses a plain TEST, since reading the registration table needs neither window nor device.
TEST(DisplayBuiltinsRegistration, EveryRowOnceWithItsArgumentCount) {
    collect_builtins(register_display_functions);
    // The total must be changed along with the registration whenever a built-in is added or
    // removed.
    EXPECT_EQ(registered_builtins().size(), 62u);
    const struct {
        const char* name;
        int32_t argc;
    } cases[] = {{"display_reset", 2},         {"display_set_all", 4},
                 {"window_set_rectangle", 4},  {"window_get_visible_rects", 4},
                 {"window_view_mouse_set", 3}, {"window_views_mouse_set", 2}};
    for (const auto& c : cases) {
        const RegisteredBuiltin* entry = find_builtin(c.name);
        // An assertion and not an expectation, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argumentCount, c.argc) << c.name;
    }
    // The two spellings lead to one routine, so they cannot drift apart.
    EXPECT_EQ(find_builtin("window_set_color")->routine, find_builtin("window_set_colour")->routine);
}

}  // namespace
