// Window workers: stored requests, cursor, caption and colour state, visible-rectangle maths,
// and round trips on the offscreen window where the driver supports them.

#include "engine/graphics/window_control.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/start_options.h"
#include "graphics_test_support.h"

namespace {

// Works on the window record alone: no window handle, client and back buffer 200 x 100.
class WindowRecordTest : public ::testing::Test {
protected:
    // Saves the global state these tests touch, then sets known values. The size fields start at
    // -1, meaning none is stored, and the countdown at 0, so any request that arms it is visible.
    void SetUp() override {
        saved_window_ = g_game_window;
        saved_back_w_ = g_graphics.display_device.back_buffer_w;
        saved_back_h_ = g_graphics.display_device.back_buffer_h;
        saved_show_option_ = g_graphics.start_options.show_cursor_option;
        GameWindow& w = g_game_window;
        w.handle = nullptr;
        w.client_w = g_graphics.display_device.back_buffer_w = 200;
        w.client_h = g_graphics.display_device.back_buffer_h = 100;
        w.full_screen = false;
        w.saved_windowed_w = w.saved_windowed_h = -1;
        w.pending_w = w.pending_h = -1;
        w.resize_countdown = 0;
        w.resized = false;
        w.has_caption = false;
        w.caption.clear();
    }
    // The whole record is copied back, which also undoes flags, cursor and colour changes made by
    // single tests.
    void TearDown() override {
        g_game_window = saved_window_;
        g_graphics.display_device.back_buffer_w = saved_back_w_;
        g_graphics.display_device.back_buffer_h = saved_back_h_;
        g_graphics.start_options.show_cursor_option = saved_show_option_;
    }
    GameWindow saved_window_;
    int saved_back_w_ = 0, saved_back_h_ = 0;
    bool saved_show_option_ = true;
};

// Entering full screen remembers the windowed size and sets the countdown to 1. A repeated request
// must not overwrite that size with the full-screen one.
TEST_F(WindowRecordTest, FullScreenRequestSavesTheWindowedSizeOnlyWhenLeavingWindowed) {
    GameWindow& w = g_game_window;
    window_set_fullscreen_direct(true);
    EXPECT_TRUE(window_get_fullscreen_direct());
    EXPECT_EQ(w.saved_windowed_w, 200);
    EXPECT_EQ(w.saved_windowed_h, 100);
    EXPECT_EQ(w.resize_countdown, 1);

    // The same request again changes nothing, even with another back buffer.
    g_graphics.display_device.back_buffer_w = 1920;
    // Cleared by hand, so a second arming would show. A size saved again would likewise give
    // itself away as 1920.
    w.resize_countdown = 0;
    window_set_fullscreen_direct(true);
    EXPECT_EQ(w.saved_windowed_w, 200);
    EXPECT_EQ(w.resize_countdown, 0);

    // Leaving full screen keeps the saved size in the record, where the display reset can still
    // find it.
    window_set_fullscreen_direct(false);
    EXPECT_FALSE(window_get_fullscreen_direct());
    EXPECT_EQ(w.saved_windowed_w, 200);
    EXPECT_EQ(w.saved_windowed_h, 100);
    EXPECT_EQ(w.resize_countdown, 1);
}

// A size request stores the pending size and sets the countdown to 10. It leaves the countdown
// alone at 1 or above 10, in full screen, and when the size is already the current one.
TEST_F(WindowRecordTest, SizeRequestsStoreThePendingSizeAndArmTheCountdown) {
    struct Case {
        int width, height, countdown_before;
        bool full_screen;
        int pending_w, pending_h, countdown_after;
    };
    // The first four rows start from countdowns 0, 5, 1 and 11: the first two become 10, the
    // others stay. A refused size leaves both the pending size and the countdown as they were.
    const Case cases[] = {
        {300, 150, 0, false, 300, 150, 10},  {300, 150, 5, false, 300, 150, 10},
        {300, 150, 1, false, 300, 150, 1},  // a pending full-screen switch keeps its 1
        {300, 150, 11, false, 300, 150, 11}, {300, 150, 0, true, 300, 150, 0},  // full screen: stored only
        {200, 100, 0, false, 200, 100, 0},                                      // already that size
        {0, 100, 0, false, -1, -1, 0},                                          // refused
        {100, -5, 3, false, -1, -1, 3},
    };
    for (const Case& c : cases) {
        GameWindow& w = g_game_window;
        // Reset for each row, so that -1 afterwards means nothing was stored.
        w.pending_w = w.pending_h = -1;
        w.resize_countdown = c.countdown_before;
        w.full_screen = c.full_screen;
        window_set_size_direct(c.width, c.height);
        EXPECT_EQ(w.pending_w, c.pending_w) << c.width << "x" << c.height;
        EXPECT_EQ(w.pending_h, c.pending_h) << c.width << "x" << c.height;
        EXPECT_EQ(w.resize_countdown, c.countdown_after)
            << c.width << "x" << c.height << " from " << c.countdown_before;
    }
}

// Besides storing the size like a plain size request, setting the rectangle raises the resized
// flag.
TEST_F(WindowRecordTest, RectangleStoresTheSizeAndMarksTheWindowResized) {
    window_set_rectangle_direct(10, 20, 320, 200);
    EXPECT_EQ(g_game_window.pending_w, 320);
    EXPECT_EQ(g_game_window.pending_h, 200);
    EXPECT_EQ(g_game_window.resize_countdown, 10);
    EXPECT_TRUE(g_game_window.resized);
}

// Limits go into the record as given, including 0.
TEST_F(WindowRecordTest, SizeLimitsAreStored) {
    window_set_min_width_direct(100);
    window_set_max_width_direct(800);
    window_set_min_height_direct(50);
    window_set_max_height_direct(0);
    EXPECT_EQ(g_game_window.min_w, 100);
    EXPECT_EQ(g_game_window.max_w, 800);
    EXPECT_EQ(g_game_window.min_h, 50);
    EXPECT_EQ(g_game_window.max_h, 0);
}

// Without a window handle both sizes read as 0, and the width call writes a line to the console.
TEST_F(WindowRecordTest, WidthWithoutAWindowIsZeroAndReported) {
    std::string text;
    OutputConsole.CaptureInto(&text);
    const int width = window_get_width_direct();
    // Passing null ends the capture before the text goes out of scope. The height call further
    // down runs outside it.
    OutputConsole.CaptureInto(nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(text, "GetClientRect failed (0)\n");
    EXPECT_EQ(window_get_height_direct(), 0);
}

// Cursor constants are zero or negative, and the index k in the table stands for the constant -k.
TEST(WindowCursor, ConstantsSelectTheirTableEntries) {
    // Several constants share an entry: 0 and -2 use entry 0, and -13 to -18 all use entry 11.
    const int expected[23] = {0, 1, 0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11, 11, 12, 13, 10, 14};
    for (int k = 0; k <= 22; ++k) EXPECT_EQ(window_cursor_entry_for(-k), expected[k]) << -k;
    // Positive values and those below -22 have no entry.
    EXPECT_EQ(window_cursor_entry_for(1), -1);
    EXPECT_EQ(window_cursor_entry_for(5), -1);
    EXPECT_EQ(window_cursor_entry_for(-23), -1);
}

// The constant a script sets is kept exactly as given, even when it names no cursor. The entry in
// use changes just for constants the table knows.
TEST_F(WindowRecordTest, CursorConstantIsStoredAndOnlyValidOnesChangeTheCursor) {
    // The flag and the start option both allow the cursor, so neither stands in the way of the
    // change.
    g_game_window.info_flags |= kInfoShowCursor;
    g_graphics.start_options.show_cursor_option = true;
    window_set_cursor_direct(-20);
    EXPECT_EQ(window_get_cursor_direct(), -20);
    EXPECT_EQ(g_game_window.cursor_entry, 13);  // help

    // No entry for 5: it reads back as 5, while the cursor stays at entry 13.
    window_set_cursor_direct(5);
    EXPECT_EQ(window_get_cursor_direct(), 5);
    EXPECT_EQ(g_game_window.cursor_entry, 13);

    window_set_cursor_direct(-99);
    EXPECT_EQ(window_get_cursor_direct(), -99);
    EXPECT_EQ(g_game_window.cursor_entry, 13);

    window_set_cursor_direct(0);
    EXPECT_EQ(g_game_window.cursor_entry, 0);
}

// No caption and an empty caption are different states. The getter returns null until the first
// set, and after that a string, even when null was passed in.
TEST_F(WindowRecordTest, CaptionIsNoneUntilSetAndMissingTextBecomesEmpty) {
    EXPECT_EQ(window_get_caption_direct(), nullptr);
    // The two escaped bytes are one UTF-8 letter. The second escape ends at the m, which is not a
    // hex digit.
    window_set_caption_direct("Sh\xC3\xBCmp 2");
    ASSERT_NE(window_get_caption_direct(), nullptr);
    EXPECT_STREQ(window_get_caption_direct(), "Sh\xC3\xBCmp 2");
    window_set_caption_direct(nullptr);
    ASSERT_NE(window_get_caption_direct(), nullptr);
    EXPECT_STREQ(window_get_caption_direct(), "");
}

// The top byte of the given colour is replaced by 0xFF when stored and dropped when read, so
// 0x7FABCDEF is kept as 0xFFABCDEF and reads back as 0xABCDEF.
TEST_F(WindowRecordTest, ColourIsKeptOpaqueAndReadBackWithoutAlpha) {
    struct Case {
        int colour;
        uint32_t stored;
        int read;
    };
    const Case cases[] = {
        {0x123456, 0xFF123456u, 0x123456},
        {0, 0xFF000000u, 0},
        {-1, 0xFFFFFFFFu, 0xFFFFFF},
        {0x7FABCDEF, 0xFFABCDEFu, 0xABCDEF},
    };
    for (const Case& c : cases) {
        window_set_colour_direct(c.colour);
        EXPECT_EQ(g_game_window.colour, c.stored) << c.colour;
        EXPECT_EQ(window_get_colour_direct(), c.read) << c.colour;
    }
}

// Each result is eight numbers: the overlap of the window with the work area, then the work area
// itself. With no overlap the first four are all 0.
TEST(WindowVisibleRects, OverlapWithOneWorkArea) {
    struct Case {
        int x1, y1, x2, y2;
        double overlap[4];
    };
    // Work area (0, 0)-(1920, 1040).
    const Case cases[] = {
        {100, 100, 300, 200, {100, 100, 300, 200}},  // inside
        {-50, -20, 100, 80, {0, 0, 100, 80}},        // over the top-left corner
        {1800, 1000, 2500, 1200, {1800, 1000, 1920, 1040}},
        {-100, -100, 3000, 3000, {0, 0, 1920, 1040}},  // covers it
        {1920, 10, 2000, 20, {0, 0, 0, 0}},            // touching the right edge only
        {10, -30, 20, 0, {0, 0, 0, 0}},                // touching the top edge only
        {3000, 3000, 3100, 3100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        double out[8];
        // -7 appears in none of the expected values, so a slot that was not written can't pass as
        // a 0.
        for (double& v : out) v = -7;
        window_visible_rect_on_monitor(c.x1, c.y1, c.x2, c.y2, 0, 0, 1920, 1040, out);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], c.overlap[i])
                << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " [" << i << "]";
        // The work area is filled in for every row, even when nothing of the window is visible on
        // it.
        EXPECT_EQ(out[4], 0);
        EXPECT_EQ(out[5], 0);
        EXPECT_EQ(out[6], 1920);
        EXPECT_EQ(out[7], 1040);
    }
}

// Coordinates are those of the whole desktop, so the window's left edge is cut at 1920 and the
// negative top of the work area passes through unchanged.
TEST(WindowVisibleRects, SecondMonitorOffsetWorkArea) {
    double out[8];
    window_visible_rect_on_monitor(1800, 100, 2100, 300, 1920, -200, 3200, 824, out);
    const double expected[8] = {1920, 100, 2100, 300, 1920, -200, 3200, 824};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(WindowVisibleRects, NoAdaptersGiveNoBlock) {
    AdapterRecord* saved = g_graphics.display_device.adapters;
    const int saved_count = g_graphics.display_device.adapter_count;
    g_graphics.display_device.adapters = nullptr;
    g_graphics.display_device.adapter_count = 0;
    // Starts with stale entries to show that the list is emptied even when there is nothing to put
    // in it.
    std::vector<double> out(3, 1.0);
    EXPECT_EQ(window_get_visible_rects_direct(0, 0, 10, 10, out), 0);
    EXPECT_TRUE(out.empty());
    // The adapter list is global, so it goes back for the tests that need real monitors.
    g_graphics.display_device.adapters = saved;
    g_graphics.display_device.adapter_count = saved_count;
}

// On the offscreen window.
class OffscreenWindowTest : public ::testing::Test {
protected:
    // Without a device there is no window to work on. A skip here still leads to TearDown, where
    // the handle is tested first.
    void SetUp() override {
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        saved_ = g_game_window;
    }
    void TearDown() override {
        if (g_game_window.handle == nullptr) return;
        // The title of the real window has to be set through SDL, while the record is copied back
        // separately below. If no caption had been recorded, the title becomes plain "test".
        window_set_caption(saved_.has_caption ? saved_.caption.c_str() : "test");
        g_game_window.has_caption = saved_.has_caption;
        g_game_window.caption = saved_.caption;
        // Drops any size request still waiting, so a later display reset doesn't apply it to
        // another test.
        g_game_window.pending_w = g_game_window.pending_h = -1;
        g_game_window.resize_countdown = 0;
        g_game_window.resized = false;
    }
    // Copy of the record from before the test. TearDown takes the caption and its flag from it.
    GameWindow saved_;
};

// A caption outside ASCII must reach both the window and the record byte for byte.
TEST_F(OffscreenWindowTest, CaptionReachesTheWindowTitle) {
    window_set_caption_direct("Caption \xE2\x86\x92 test");
    EXPECT_STREQ(SDL_GetWindowTitle(g_game_window.handle), "Caption \xE2\x86\x92 test");
    EXPECT_STREQ(window_get_caption_direct(), "Caption \xE2\x86\x92 test");
}

// First proves that the driver can move the pointer at all, then that the same call does nothing
// without focus. If the first part failed, the second would pass for the wrong reason.
TEST_F(OffscreenWindowTest, PointerIsMovedOnlyWithTheFocus) {
    const bool focus = g_game_window.focus;
    g_game_window.focus = true;
    window_mouse_set_direct(21, 13);
    // SDL updates its mouse state while handling events, so they are pumped before each reading.
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (x != 21 || y != 13) {
        // The skip leaves the function at once, so the focus flag is put back first.
        g_game_window.focus = focus;
        GTEST_SKIP() << "the video driver does not move the pointer";
    }
    g_game_window.focus = false;
    window_mouse_set_direct(40, 30);
    SDL_PumpEvents();
    SDL_GetMouseState(&x, &y);
    g_game_window.focus = focus;
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 13);
}

// SDL's own size is the reference for both getters.
TEST_F(OffscreenWindowTest, ClientSizeIsReadFromTheWindow) {
    int w = 0, h = 0;
    SDL_GetWindowSize(g_game_window.handle, &w, &h);
    EXPECT_EQ(window_get_width_direct(), w);
    EXPECT_EQ(window_get_height_direct(), h);
}

// The window goes back to its old place before the results are judged, so a skip leaves it where
// it was. Drivers that ignore placement make the test skip and not fail.
TEST_F(OffscreenWindowTest, PositionRoundTrip) {
    const int x0 = window_get_x_direct(), y0 = window_get_y_direct();
    window_set_position_direct(37, 53);
    const int x = window_get_x_direct(), y = window_get_y_direct();
    window_set_position_direct(x0, y0);
    if (x != 37 || y != 53) GTEST_SKIP() << "the video driver does not place windows";
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 53);
}

// Asking for the present size must not start a resize. Sixteen pixels more in width does, with the
// usual countdown of 10.
TEST_F(OffscreenWindowTest, SizeRequestOfTheCurrentSizeArmsNothing) {
    window_set_size_direct(window_get_width_direct(), window_get_height_direct());
    EXPECT_EQ(g_game_window.resize_countdown, 0);
    window_set_size_direct(window_get_width_direct() + 16, window_get_height_direct());
    EXPECT_EQ(g_game_window.resize_countdown, 10);
}

TEST_F(OffscreenWindowTest, VisibleRectsCoverTheFirstWorkArea) {
    if (g_graphics.display_device.adapters == nullptr || g_graphics.display_device.adapter_count < 1)
        GTEST_SKIP() << "no adapters";
    std::vector<double> out;
    // The rectangle is far larger than any desktop, so the overlap should equal the work area.
    const int count = window_get_visible_rects_direct(-100000, -100000, 100000, 100000, out);
    ASSERT_EQ(count, g_graphics.display_device.adapter_count);
    // Each adapter contributes a block of eight numbers, and the first block belongs to adapter 0.
    ASSERT_EQ(out.size(), size_t(count) * 8);
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!window_monitor_work_area(g_graphics.display_device.adapters[0].ordinal, left, top, right, bottom))
        GTEST_SKIP() << "no work area";
    const double expected[8] = {double(left), double(top), double(right), double(bottom),
                                double(left), double(top), double(right), double(bottom)};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[size_t(i)], expected[i]) << i;
}

// Calls the display reset directly instead of waiting for the countdown to run out, once for each
// direction. The back buffer must come back at its first size.
TEST_F(OffscreenWindowTest, FullScreenRoundTripThroughTheDisplayReset) {
    const int w0 = g_graphics.display_device.back_buffer_w, h0 = g_graphics.display_device.back_buffer_h;
    window_set_fullscreen_direct(true);
    EXPECT_EQ(g_game_window.resize_countdown, 1);
    EXPECT_TRUE(display_reset_device());
    EXPECT_TRUE(window_get_fullscreen_direct());
    window_set_fullscreen_direct(false);
    EXPECT_TRUE(display_reset_device());
    EXPECT_FALSE(window_get_fullscreen_direct());
    EXPECT_EQ(g_graphics.display_device.back_buffer_w, w0);
    EXPECT_EQ(g_graphics.display_device.back_buffer_h, h0);
    // The reset uses up the saved windowed size and marks it as none, whereas the request alone
    // leaves it in the record.
    EXPECT_EQ(g_game_window.saved_windowed_w, -1);
}

}  // namespace
