/*
 * Tests window sizing, display mode choice, window events, device reset and frame ending. The
 * sizing and mode cases pass plain numbers and compare the result. The event cases send hand-made
 * SDL events to the handler and read the outcome from the shared g_game_window and g_graphics, so
 * they need a working device and must put back what they change. The device's size outlives a
 * test, which is why the reset case ends by returning to 240 x 320.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/window_setup.h"
#include "platform/window/game_window.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Width is limited before height, and kInfoKeepAspect scales the other side at each step. For 3000
// x 2700 the width step gives 1000 x 900, then the height step gives 769 and trunc(769 / 900 *
// 1000) = 854. The frame allowance is 800 - 769 = 31 rows, and a borderless window does not lose
// it.
TEST(WindowFit, LargeHeaderSizesShrinkToTheScreen) {
    struct Case {
        int w, h;
        uint32_t flags;
        int expect_w, expect_h;
    } cases[] = {
        {640, 480, 0, 640, 480},
        {2000, 500, 0, 1000, 500},
        {2000, 500, kInfoKeepAspect, 1000, 250},
        {400, 900, 0, 400, 769},                // screen height minus the frame allowance
        {400, 900, kInfoKeepAspect, 341, 769},  // trunc(float(769 / 900) * 400)
        {400, 900, kInfoBorderless, 400, 800},
        {3000, 2700, kInfoKeepAspect, 854, 769},  // width first, then height again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " flags " << c.flags);
        int w = c.w, h = c.h;
        window_fit_to_screen(w, h, c.flags, 1000, 800);
        EXPECT_EQ(w, c.expect_w);
        EXPECT_EQ(h, c.expect_h);
    }
}

// For 700 x 500 three 800 x 600 modes fit equally well and the first in the list is taken,
// although it has 16 bits; depth and refresh rate decide only in the nearest-area search.
TEST(DisplayModes, ModeChoicePrefersTheSmallestFitThenTheNearestArea) {
    DisplayModeEntry modes[] = {
        {640, 480, 32, 60, 0, 0}, {800, 600, 16, 60, 1, 0},  {800, 600, 32, 75, 2, 0},
        {800, 600, 32, 60, 3, 0}, {1024, 768, 32, 60, 4, 0},
    };
    AdapterRecord adapter;
    adapter.modes = modes;
    adapter.mode_count = 5;
    EXPECT_EQ(display_mode_find(&adapter, 1, 640, 480), &modes[0]);
    EXPECT_EQ(display_mode_find(&adapter, 1, 700, 500), &modes[1]);
    EXPECT_EQ(display_mode_find(&adapter, 1, 1024, 700), &modes[4]);
    // Larger than every mode: nearest area wins, ties go to 32 bits nearer 60 Hz.
    modes[4] = {800, 600, 32, 85, 4, 0};
    // Four modes now tie at 480000 pixels. The 16-bit one drops out, and of 75, 60 and 85 Hz the
    // 60 Hz entry wins.
    EXPECT_EQ(display_mode_find(&adapter, 1, 2000, 2000), &modes[3]);
    EXPECT_EQ(display_mode_find(&adapter, 0, 640, 480), nullptr);
    // The modes are a local array, so the record lets go of them before it goes out of scope.
    adapter.modes = nullptr;
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        saved_ = g_game_window;
        ClearPendingResize();  // other tests may leave a resize under way
    }
    void TearDown() override {
        // googletest runs TearDown even when SetUp skipped, so without a device there is nothing
        // to restore.
        if (!display_device_exists()) return;
        g_game_window.first_size_skip = saved_.first_size_skip;
        g_game_window.full_screen = false;
        ClearPendingResize();
    }
    static void ClearPendingResize() {
        // -1 marks "no size waiting"; 0 in the countdown means that no resize is under way.
        g_game_window.pending_w = g_game_window.pending_h = -1;
        g_game_window.resize_countdown = 0;
        g_game_window.resized = false;
    }
    static SDL_Event WindowEvent(uint8_t kind) {
        // Zeroed first, so the event carries no size or window id of its own.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        return e;
    }
    GameWindow saved_;
};

TEST_F(WindowEventsTest, FirstSizeChangeIsSkippedTheNextStartsTheCountdown) {
    g_game_window.first_size_skip = true;
    g_game_window.full_screen = false;
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_FALSE(g_game_window.first_size_skip);
    EXPECT_EQ(g_game_window.resize_countdown, 0);
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(g_game_window.resize_countdown, 10);
    EXPECT_TRUE(g_game_window.resized);
    // The event's own size fields are zero, so 240 x 320 must have been read from the window.
    EXPECT_EQ(g_game_window.pending_w, 240);
    EXPECT_EQ(g_game_window.pending_h, 320);
}

TEST_F(WindowEventsTest, SizeChangesWhileFullScreenStartNothing) {
    // With the skip flag off, full screen is the only reason left for the handler to ignore the
    // event.
    g_game_window.first_size_skip = false;
    g_game_window.full_screen = true;
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_EQ(g_game_window.resize_countdown, 0);
    EXPECT_EQ(g_game_window.pending_w, -1);
}

TEST_F(WindowEventsTest, FocusAndCloseAreTracked) {
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(g_game_window.focus);
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(g_game_window.focus);
    window_handle_event(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(window_pump_events());
    // The close event left this flag set in the shared window state, and TearDown does not clear
    // it.
    g_game_window.quit_requested = false;
}

TEST_F(WindowEventsTest, SettingTheCurrentDisplaySizeDoesNothing) {
    // Empties the batch first, so vertices queued earlier are not counted in the difference below.
    GraphicsFlush();
    const int before = batch_statistics().draw_calls;
    batch_alloc_vertices(4, nullptr, kVertexKindColour, 3);
    window_set_client_size(g_game_window.display_w, g_game_window.display_h);
    batch_alloc_vertices(4, nullptr, kVertexKindColour, 3);
    GraphicsFlush();
    // The two allocations ask for the same kind of drawing and share one draw call. A size change
    // between them that flushed the batch would make it two.
    EXPECT_EQ(batch_statistics().draw_calls - before, 1);
}

TEST_F(WindowEventsTest, DisplayResetAppliesThePendingSize) {
    g_game_window.pending_w = 200;
    g_game_window.pending_h = 300;
    // The reset is called directly while the countdown still stands at 1, and must both use up the
    // pending size and stop the countdown.
    g_game_window.resize_countdown = 1;
    ASSERT_TRUE(display_reset_device());
    EXPECT_EQ(g_graphics.display_device.back_buffer_w, 200);
    EXPECT_EQ(g_graphics.display_device.back_buffer_h, 300);
    EXPECT_EQ(g_game_window.display_w, 200);
    EXPECT_EQ(g_game_window.windowed_h, 300);
    EXPECT_EQ(g_game_window.pending_w, -1);
    EXPECT_EQ(g_game_window.resize_countdown, 0);
    EXPECT_EQ(g_graphics.display_device.viewport.w, 200);
    EXPECT_FLOAT_EQ(g_graphics.display_device.view_h, 300.0f);
    int w = 0, h = 0;
    window_read_client_size(w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
    // Drawing follows the new size: room (0, 0) is still the top-left pixel.
    ASSERT_TRUE(Start_Frame());
    device_clear(0xFF000000, 1.0f, 0, 7);
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(5, nullptr, kVertexKindColour, 4));
    // Strip order: top left, top right, bottom left, bottom right. The 2 x 2 square covers pixels
    // 0 and 1 on each axis, so (1, 1) is white and (2, 2) keeps the clear colour.
    v[0] = {0, 0, 0, 0xFFFFFFFF};
    v[1] = {2, 0, 0, 0xFFFFFFFF};
    v[2] = {0, 2, 0, 0xFFFFFFFF};
    v[3] = {2, 2, 0, 0xFFFFFFFF};
    GraphicsFlush();
    EXPECT_EQ(draw_getpixel_ext_direct(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(draw_getpixel_ext_direct(2, 2), 0xFF000000u);
    // The last pixel of the new 200 x 300 target, which shows that the clear reached the far
    // corner.
    EXPECT_EQ(draw_getpixel_ext_direct(199, 299), 0xFF000000u);
    End_Frame(false);

    // Back to the size that the other tests on this shared device expect.
    g_game_window.pending_w = 240;
    g_game_window.pending_h = 320;
    ASSERT_TRUE(display_reset_device());
    EXPECT_EQ(g_game_window.display_w, 240);
}

TEST_F(WindowEventsTest, FrameEndWithoutPresentStillClosesTheScene) {
    ASSERT_TRUE(Start_Frame());
    EXPECT_EQ(g_graphics.display_device.scene_depth, 1);
    const uint64_t frame = batch_statistics().frame_counter;
    EXPECT_TRUE(End_Frame(false));
    EXPECT_EQ(g_graphics.display_device.scene_depth, 0);
    // The frame is counted although nothing was presented.
    EXPECT_EQ(batch_statistics().frame_counter, frame + 1);
}

TEST(DisplayDeviceSettings, AntialiasLevelsOutsideTheListTurnItOff) {
    for (int level : {2, 4, 8, 16}) {
        display_set_antialias_level(level);
        EXPECT_EQ(g_graphics.display_device.multisample_type, level);
    }
    // The level before this was 16, so reading 0 shows that a bad level switches antialiasing off
    // instead of keeping the old value.
    display_set_antialias_level(3);
    EXPECT_EQ(g_graphics.display_device.multisample_type, 0);
}

}  // namespace
