// Timing markers, frame-rate bookkeeping, debug text and the overlay pass on the offscreen device.

#include "engine/debug/debug_overlay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/debug/debug_state.h"
#include "engine/debug/debug_text.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/frame_rate.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "platform/window/game_window.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Restores the process-wide overlay state a test changes.
class OverlayStateGuard {
public:
    // The flags and the rate statistics are copied when the guard is made and written back when it
    // goes out of scope, so a test that returns early through an ASSERT still puts them back. The
    // guard therefore has to be made before the test changes either of them.
    OverlayStateGuard() : flags_(DebugOverlay_Flags()), rate_(frame_rate_stats()) {}
    ~OverlayStateGuard() {
        DebugOverlay_Flags() = flags_;
        frame_rate_stats_set(rate_);
        // The timing markers are not restored but closed off: with begun false, the next push
        // starts a new frame instead of adding to what this test left.
        g_debug.overlay.timing.begun = false;
    }

private:
    uint32_t flags_;
    FrameRateStats rate_;
};

// Three markers come from two pushes because the first push also opens "Total". Depth then runs 3,
// 2, 1 through the two pops, and the third pop closes "Total" itself.
TEST(DebugTimingTest, MarkersNestAndClose) {
    OverlayStateGuard guard;
    g_debug.overlay.timing.begun = false;
    DebugTiming_Push(0xFF0000FF, "Update");  // begins the frame: "Total" comes first
    DebugTiming_Push(0xFF00FFFF, "Draw");
    DebugTiming_Pop();
    DebugTiming_Pop();
    ASSERT_EQ(g_debug.overlay.timing.count, 3);
    EXPECT_STREQ(g_debug.overlay.timing.markers[0].name, "Total");
    EXPECT_EQ(g_debug.overlay.timing.markers[0].colour, 0xFF000080u);
    EXPECT_STREQ(g_debug.overlay.timing.markers[1].name, "Update");
    EXPECT_STREQ(g_debug.overlay.timing.markers[2].name, "Draw");
    EXPECT_EQ(g_debug.overlay.timing.depth, 1);  // "Total" stays open
    const TimingMarker& update = g_debug.overlay.timing.markers[1];
    const TimingMarker& draw = g_debug.overlay.timing.markers[2];
    // The times are compared with <= because two calls close together may read the same clock
    // value; what must hold is that the inner marker lies within the outer one.
    EXPECT_LE(update.start, draw.start);
    EXPECT_LE(draw.end, update.end);
    DebugTiming_Pop();
    EXPECT_EQ(g_debug.overlay.timing.depth, 0);
    DebugTiming_Pop();  // empty stack: nothing
    EXPECT_EQ(g_debug.overlay.timing.depth, 0);
}

// Two limits are kept apart here: the number of markers a frame records and the number that can be
// open at once. Pushes beyond either are dropped without disturbing what is already there.
TEST(DebugTimingTest, MarkersPastTheLimitAreIgnored) {
    OverlayStateGuard guard;
    DebugOverlay_FrameBegin();
    for (int i = 0; i < kTimingMarkerMax + 5; ++i) DebugTiming_Push(0xFF808080, "Inner");
    EXPECT_EQ(g_debug.overlay.timing.count, kTimingMarkerMax);
    EXPECT_STREQ(g_debug.overlay.timing.markers[kTimingMarkerMax - 1].name, "Inner");
    // More open markers than the stack holds never overrun it.
    DebugOverlay_FrameBegin();
    for (int i = 0; i < kTimingStackMax + 10; ++i) DebugTiming_Push(0xFF808080, "Deep");
    EXPECT_EQ(g_debug.overlay.timing.depth, kTimingStackMax);
    // Ten more pops than stacked entries: the first kTimingStackMax empty the stack and the rest
    // find it empty, so the depth ends at 0 and not below it.
    for (int i = 0; i < kTimingStackMax + 10; ++i) DebugTiming_Pop();
    EXPECT_EQ(g_debug.overlay.timing.depth, 0);
}

// The recorded rate divides a second by both times together, 1,000,000 / (10,000 + 6,667) = 59
// after truncation, while the real rate uses the first time alone, 1,000,000 / 10,000 = 100.
TEST(FrameRateTest, RateCountsThePresentAndRealRateDoesNot) {
    OverlayStateGuard guard;
    DebugOverlay_RecordFrame(10000, 6667);
    EXPECT_EQ(frame_rate_stats().last, 59);
    EXPECT_EQ(frame_rate_real(), 100.0f);
    DebugOverlay_RecordFrame(0, 0);  // no division by zero
    EXPECT_GT(frame_rate_stats().last, 0);
}

TEST(FrameRateTest, StatisticsLeaveOutTheFirstHundredFrames) {
    OverlayStateGuard guard;
    // The minimum starts at the largest int and the maximum at the smallest, so the first counted
    // frame replaces both. The average starts at 30, which the first step below still shows.
    frame_rate_stats_set(FrameRateStats{0, 2147483647, -2147483647 - 1, 30, 0, {}});
    // The bound is inclusive, so 101 frames are recorded here. They advance the frame counter but
    // leave the minimum and the average at their starting values.
    for (int i = 0; i <= 100; ++i) DebugOverlay_RecordFrame(1000, 0);  // 1000 fps, not counted
    EXPECT_EQ(frame_rate_stats().minimum, 2147483647);
    EXPECT_EQ(frame_rate_stats().average, 30);
    {
        // No frame measured yet: no block with the starting extremes.
        ErrorConsoleCapture nothing_measured;
        DebugOverlay_ReportFps();
        EXPECT_EQ(nothing_measured.console.text, "");
    }
    struct Step {
        int64_t frame_us;
        int32_t minimum, maximum, average;
    };
    // Each average is half the sum of the new rate and the previous average, in whole numbers:
    // (100 + 40) / 2 = 70, then (25 + 70) / 2 = 47 with the half cut off. The steps depend on each
    // other and cannot be reordered.
    const std::vector<Step> steps = {
        {20000, 50, 50, 40},  // (50 + 30) / 2
        {10000, 50, 100, 70},
        {40000, 25, 100, 47},
        {16667, 25, 100, 53},  // 1,000,000 / 16,667 = 59; (59 + 47) / 2
    };
    for (const Step& step : steps) {
        DebugOverlay_RecordFrame(step.frame_us, 0);
        EXPECT_EQ(frame_rate_stats().minimum, step.minimum) << step.frame_us;
        EXPECT_EQ(frame_rate_stats().maximum, step.maximum) << step.frame_us;
        EXPECT_EQ(frame_rate_stats().average, step.average) << step.frame_us;
    }
    // The 101 uncounted frames and the four steps: the counter includes frames the statistics
    // leave out.
    EXPECT_EQ(frame_rate_stats().frames, 105);

    ErrorConsoleCapture capture;
    DebugOverlay_ReportFps();
    const std::string dashes(63, '-');
    EXPECT_EQ(capture.console.text, dashes + "\nminFPS, maxFPS, avgFPS\n25, 100, 53\n" + dashes + "\n");
}

// Draws on a white target with the overlay state guarded, so a test can tell drawn pixels from
// untouched ones by comparing with white.
class DebugOverlayDrawTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        device_clear(0xFFFFFFFF, 1.0f, 0, 7);
    }
    static uint32_t Pixel(int x, int y) { return ReadPixel(x, y); }
    // The window size the click positions are scaled by, with 240 by 320 standing in when the
    // stored size is not positive.
    static int Wc() { return g_game_window.windowed_w > 0 ? g_game_window.windowed_w : 240; }
    static int Hc() { return g_game_window.windowed_h > 0 ? g_game_window.windowed_h : 320; }
    // The centre of a grid cell in window pixels.
    static void ClickCell(const OverlayClickCell& cell) {
        // A tenth of the window per cell, plus half a cell to reach its middle. With a width of
        // 240, cell 3 gives 72 + 12 = 84, inside its span of 72 to 95.
        DebugOverlay_Clicks(cell.x * Wc() / 10 + Wc() / 20, cell.y * Hc() / 10 + Hc() / 20, true);
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it covers the whole
    // test.
    OverlayStateGuard guard_;
};

// Compares the three low bytes one by one and ignores the top byte, alpha. The bytes are converted
// to int first, since an unsigned difference would wrap when the actual value is the smaller one.
bool OverlayColourNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(DebugOverlayDrawTest, PanelAndTimingBarDrawAndRestoreTheDrawingState) {
    DebugOverlay_Flags() = kOverlayInfoPanel | kOverlayTiming | kOverlayMenu;
    float view[16], projection[16];
    get_transform_matrix(kSlotView, view);
    get_transform_matrix(kSlotProjection, projection);
    const int stack = RenderStateCache::stack_count();
    DebugTiming_Push(0xFF0000FF, "Update");
    DebugTiming_Pop();
    DebugOverlay_Draw();
    EXPECT_FALSE(g_debug.overlay.timing.begun);
    EXPECT_EQ(RenderStateCache::stack_count(), stack);
    float after[16];
    get_transform_matrix(kSlotView, after);
    // Exact equality is meant: the matrices must come back as they were, not recomputed with
    // rounding.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], view[i]) << i;
    get_transform_matrix(kSlotProjection, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]) << i;
    // The panel darkens white by three quarters; below it the clear colour stays.
    EXPECT_TRUE(OverlayColourNear(Pixel(120, 97), 0xFF3F3F3F, 3)) << std::hex << Pixel(120, 97);
    EXPECT_TRUE(OverlayColourNear(Pixel(120, 200), 0xFFFFFFFF, 0));
}

TEST_F(DebugOverlayDrawTest, SolidRectangleAndTextDraw) {
    DebugOverlay_Begin();
    Draw_SolidRectangle(100, 150, 20, 20, 0xFFFF0000);
    // The returned width is the distance from the start at x 10 to the end of the text, so the gap
    // up to the tab stop counts as part of it.
    const int width = DebugText_Draw(10, 200, 1, 1, 0xFF000000, "a\tb", -1);
    DebugOverlay_End();
    EXPECT_TRUE(OverlayColourNear(Pixel(110, 160), 0xFFFF0000, 2));
    EXPECT_EQ(width, 64 + DebugText_Width("b", -1) - 10);  // the tab goes to x 64
    bool dark = false;                                     // some texel of the "a" was drawn in black
    // Searches the cell of the "a" instead of testing one fixed pixel, so the check does not
    // depend on the exact glyph shape. The low byte is enough, being 0xFF in the white background
    // and 0 in black.
    for (int y = 200; y < 213 && !dark; ++y)
        for (int x = 10; x < 16 && !dark; ++x) dark = (Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_TRUE(dark);
}

// A marker over the first half of the bar's time scale, drawn in red.
void HalfBarMarker() {
    // The marker is pushed and popped to get a real entry, then its times are overwritten, so the
    // drawn length does not depend on how fast the test runs. The push has to come first, because
    // it may begin the frame that sets frame_start.
    DebugTiming_Push(0xFF0000FF, "Update");
    DebugTiming_Pop();
    TimingMarker& m = g_debug.overlay.timing.markers[g_debug.overlay.timing.count - 1];
    m.start = g_debug.overlay.timing.frame_start;
    m.end = g_debug.overlay.timing.frame_start + int64_t(g_debug.overlay.timing.scale / 2);
}

TEST_F(DebugOverlayDrawTest, TimingBarShowsMarkersUnlessTheDebuggerHoldsTheGame) {
    DebugOverlay_Flags() = kOverlayTiming;
    // Two fifths of the width is left of the marker's end at one half. The marker's colour
    // 0xFF0000FF reads back as 0xFFFF0000, as the red and blue bytes have opposite places in the
    // two formats.
    const int x = Wc() * 2 / 5;  // inside the marker, clear of the frame-rate text
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        device_clear(0xFFFFFFFF, 1.0f, 0, 7);
        g_debug.link.paused = paused;
        HalfBarMarker();
        DebugOverlay_Draw();
        g_debug.link.paused = false;
        EXPECT_TRUE(OverlayColourNear(Pixel(x, 18), paused ? 0xFFFFFFFF : 0xFFFF0000, 2))
            << std::hex << Pixel(x, 18);
        EXPECT_TRUE(OverlayColourNear(Pixel(x, 40), 0xFFFFFFFF, 0));
        DebugOverlay_FrameBegin();
    }
}

TEST_F(DebugOverlayDrawTest, SpacesAndHighCodesAdvanceWithoutDrawing) {
    DebugOverlay_Begin();
    const int width = DebugText_Draw(100, 100, 2, 2, 0xFF000000, " \x90\xFF", -1);
    DebugOverlay_End();
    // Three characters at scale 2, each as wide as a space: the two high codes take up room though
    // no pixel of the scanned row changes.
    EXPECT_EQ(width, 3 * 2 * DebugText_Width(" ", -1));
    for (int x = 100; x < 100 + width; ++x) EXPECT_TRUE(OverlayColourNear(Pixel(x, 110), 0xFFFFFFFF, 0)) << x;
}

TEST(DebugTextTest, WidthsAndLimits) {
    EXPECT_EQ(debug_font_line_height(), 15);
    const int one = DebugText_Width("x", -1);
    EXPECT_GT(one, 0);
    // The last argument limits how many characters are measured, and -1 measures up to the
    // terminator. A null text has width 0 even with a positive limit.
    EXPECT_EQ(DebugText_Width("xxxx", 2), 2 * one);
    EXPECT_EQ(DebugText_Width("xxxx", -1), 4 * one);
    EXPECT_EQ(DebugText_Width(nullptr, 3), 0);
}

TEST_F(DebugOverlayDrawTest, ClickPatternsOpenThePanelAndMenuAndCloseClosesBoth) {
    DebugOverlay_Flags() = 0;
    // Six correct cells leave the pattern one short. After the wrong cell, the seventh alone must
    // not open the panel, which it would if the earlier progress had been kept.
    for (int i = 0; i < 6; ++i) ClickCell(kOverlayPanelPattern[i]);
    EXPECT_EQ(DebugOverlay_Flags() & kOverlayInfoPanel, 0u);
    ClickCell({5, 5, 0});  // a wrong cell starts over
    ClickCell(kOverlayPanelPattern[6]);
    EXPECT_EQ(DebugOverlay_Flags() & kOverlayInfoPanel, 0u);
    for (const OverlayClickCell& cell : kOverlayPanelPattern) {
        DebugOverlay_Clicks(0, 0, false);  // no release: no progress lost
        ClickCell(cell);
    }
    EXPECT_NE(DebugOverlay_Flags() & kOverlayInfoPanel, 0u);

    for (const OverlayClickCell& cell : kOverlayMenuPattern) ClickCell(cell);
    EXPECT_NE(DebugOverlay_Flags() & kOverlayMenu, 0u);
    // These positions hit menu rows, so the menu has to be open already; the same clicks would
    // otherwise be taken as cells of a pattern.
    DebugOverlay_Clicks(20, 15, true);  // "FPS : ON"
    EXPECT_NE(DebugOverlay_Flags() & kOverlayTiming, 0u);
    DebugOverlay_Clicks(20, 35, true);  // "AUDIO"
    EXPECT_NE(DebugOverlay_Flags() & kOverlayAudioSources, 0u);

    DebugOverlay_Clicks(Wc() - 50, 88, true);  // "CLOSE"
    EXPECT_EQ(DebugOverlay_Flags() & (kOverlayInfoPanel | kOverlayMenu), 0u);
}

TEST(PlatformStubTest, AnswersZero) {
    EXPECT_EQ(Platform_StubZero(), 0);
}

}  // namespace
