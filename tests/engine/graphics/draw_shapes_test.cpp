// Drawing colour and 2-D shapes: state rules, and shapes drawn offscreen and read back.
#include "engine/graphics/draw_shapes.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/graphics/colour.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

// Red is in the low byte here, the reverse of the stored drawing colour and of the target's
// pixels.
constexpr uint32_t kShapeRed = 0x0000FF, kShapeGreen = 0x00FF00, kShapeBlue = 0xFF0000;  // script colours

// Alpha becomes a byte by truncation: 0.999 * 255 = 254.7 gives 254, and 0.5 gives 127. Values
// outside 0 to 1 are clamped.
TEST(DrawColourTest, AlphaIsTruncatedAndClampedAndTravelsWithTheColour) {
    const struct {
        double alpha;
        uint32_t byte;
    } cases[] = {{0.999, 254}, {1.5, 255}, {-0.2, 0}, {0.5, 127}, {1.0, 255}};
    for (const auto& c : cases) {
        draw_set_alpha_direct(c.alpha);
        EXPECT_EQ(g_graphics.colour.alpha, c.byte) << c.alpha;
        EXPECT_EQ(g_graphics.colour.colour >> 24, c.byte) << c.alpha;
    }
    draw_set_alpha_direct(0.5);
    draw_set_colour_direct(kShapeRed);
    // The alpha set earlier goes into the top byte, and red moves from the low byte to bits 16 to
    // 23.
    EXPECT_EQ(g_graphics.colour.colour, 0x7FFF0000u);
    draw_set_alpha_direct(1.0);
    // The getter turns the channels back to script order but leaves alpha in the top byte, hence
    // the mask in the next check.
    EXPECT_EQ(draw_get_colour_direct(), 0xFF0000FFu);
    EXPECT_EQ(draw_get_colour_direct() & 0xFFFFFF, 255u);
    EXPECT_FLOAT_EQ(draw_get_alpha_direct(), 1.0f);
    // The result is 3 << 16 | 2 << 8 | 0xFF; an oversized red must not spill into green.
    EXPECT_EQ(colour_from_rgb(0x1FF, 2, 3), 0x0302FFu);
    // Reset goes back to the default colour, opaque: black until the options give another.
    draw_set_alpha_direct(0.5);
    draw_colour_set_default(0);
    draw_colour_reset();
    EXPECT_EQ(g_graphics.colour.colour, 0xFF000000u);
    // As a script colour this is blue, so after the reset it is stored as 0xFF0000FF.
    draw_colour_set_default(0x12FF0000u);  // the alpha byte of the option is not used
    draw_set_colour_direct(kShapeRed);
    draw_colour_reset();
    EXPECT_EQ(g_graphics.colour.colour, 0xFF0000FFu);
    // The default is shared by later tests, so it goes back to black.
    draw_colour_set_default(0);
}

// Rounds down to a multiple of 4 within 4 to 64: 30 gives 28, 100 gives 64, and both 2 and -5 give
// 4.
TEST(DrawColourTest, CirclePrecisionIsClampedToMultiplesOfFour) {
    const int cases[][2] = {{2, 4}, {30, 28}, {100, 64}, {24, 24}, {-5, 4}};
    for (const auto& c : cases) {
        draw_set_circle_precision_direct(c[0]);
        EXPECT_EQ(draw_circle_precision(), c[1]) << c[0];
    }
    // Puts back the starting precision, which is shared state.
    draw_init_circle_precision();
}

TEST(DrawColourTest, MergeColourRoundsToEven) {
    // 255 * 0.5 = 127.5 becomes 128, where truncation, as used for alpha, would give 127.
    EXPECT_EQ(merge_colour_rgb(0x000000, 0x0000FF, 0.5), 0x000080u);
    // The amount is not clamped: 255 * 2 = 510 = 0x1FE, of which only the low byte 0xFE remains.
    EXPECT_EQ(merge_colour_rgb(0x000000, 0x0000FF, 2.0), 0x0000FEu);
    EXPECT_EQ(merge_colour_rgb(0x102030, 0x102030, 0.3), 0x102030u);
}

// Each test starts from the initial circle precision and leaves the default colour behind, since
// both are global and outlast the frame.
class DrawShapesTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        draw_init_circle_precision();
    }
    void TearDown() override {
        draw_colour_reset();
        GraphicsFrameTest::TearDown();
    }

    // The target pixel as a script colour (alpha dropped).
    static uint32_t At(int x, int y) {
        const uint32_t p = ReadPixel(x, y);
        // Swaps red and blue: a red pixel 0xFFFF0000 comes back as 0x0000FF and can be compared
        // directly with the constants above.
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
    }
    static ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
        // Compares channel by channel. A difference of the whole numbers would make one step of
        // blue look like 65536 steps of red.
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
            if (std::abs(a - e) > tolerance)
                return ::testing::AssertionFailure()
                       << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(DrawShapesTest, FilledRectangleCoversItsInclusiveCorners) {
    draw_set_colour_direct(kShapeRed);
    draw_rectangle_direct(19, 29, 10, 20, false);  // corners given in reverse
    EXPECT_TRUE(Near(At(10, 20), kShapeRed));
    EXPECT_TRUE(Near(At(19, 29), kShapeRed));
    // The first column past the right edge; the next two checks do the same below and to the left,
    // so the rectangle is exactly 10 pixels wide and ends at row 29.
    EXPECT_TRUE(Near(At(20, 25), 0));
    EXPECT_TRUE(Near(At(15, 30), 0));
    EXPECT_TRUE(Near(At(9, 25), 0));
}

TEST_F(DrawShapesTest, OutlinedRectangleLeavesTheInsideAlone) {
    draw_set_colour_direct(kShapeGreen);
    draw_rectangle_direct(40, 40, 60, 60, true);
    EXPECT_TRUE(Near(At(50, 50), 0));
    int edge_hits = 0;  // the outline lies on the offset edge, within a pixel of the corner rows
    // Each of the 11 columns counts once at most, so a total of 11 means the top edge has no gap.
    for (int x = 45; x < 56; ++x)
        edge_hits +=
            Near(At(x, 41), kShapeGreen) || Near(At(x, 40), kShapeGreen) || Near(At(x, 42), kShapeGreen);
    EXPECT_EQ(edge_hits, 11);
}

TEST_F(DrawShapesTest, FourColourRectangleShadesBetweenItsCorners) {
    // The colours go round from the top left: left corners red, right corners blue. Halfway
    // across, red has fallen to about 127.
    draw_rectangle_colour_direct(0, 0, 99, 9, kShapeRed, kShapeBlue, kShapeBlue, kShapeRed, false);
    const uint32_t left = At(2, 5), right = At(97, 5), middle = At(50, 5);
    EXPECT_GT(int(left & 0xFF), 230);
    EXPECT_GT(int(right >> 16 & 0xFF), 230);
    EXPECT_NEAR(int(middle & 0xFF), 127, 10);
}

TEST_F(DrawShapesTest, CircleEllipseAndAlpha) {
    draw_set_colour_direct(kShapeBlue);
    draw_circle_direct(120, 160, 30, false);
    EXPECT_TRUE(Near(At(120, 160), kShapeBlue));
    // 26 pixels above the centre, so inside the radius of 30.
    EXPECT_TRUE(Near(At(120, 134), kShapeBlue));
    // 24 pixels off on both axes is a distance of about 34, outside the circle though inside its
    // bounding box.
    EXPECT_TRUE(Near(At(96, 136), 0));  // outside, near the box corner
    draw_set_alpha_direct(0.5);
    draw_set_colour_direct(0xFFFFFF);
    draw_ellipse_direct(10, 200, 70, 230, false);
    EXPECT_TRUE(Near(At(40, 215), 0x7F7F7F, 4));
    // Opaque again, so the alpha of the ellipse does not carry over to the outline.
    draw_set_alpha_direct(1);
    draw_circle_colour_direct(200, 60, 20, kShapeRed, kShapeGreen, true);  // outline: edge colour only
    EXPECT_TRUE(Near(At(200, 60), 0));
}

TEST_F(DrawShapesTest, LinesTrianglesArrowAndButton) {
    draw_set_colour_direct(kShapeRed);
    draw_line_width_direct(10, 100, 110, 100, 6);
    // A width of 6 reaches about 3 pixels to each side of y = 100, so row 101 is covered and row
    // 110 is not.
    EXPECT_TRUE(Near(At(60, 101), kShapeRed));
    EXPECT_TRUE(Near(At(60, 110), 0));
    draw_line_width_direct(10, 10, 10, 10, 6);  // zero length: nothing
    draw_triangle_colour_direct(150, 100, 230, 100, 150, 180, kShapeGreen, kShapeGreen, kShapeGreen, false);
    EXPECT_TRUE(Near(At(160, 110), kShapeGreen));
    // Inside the triangle's box but past its slanted side, where x + y = 330.
    EXPECT_TRUE(Near(At(225, 175), 0));
    draw_button_direct(20, 250, 80, 300, true);
    // The triangle brought its own colours, so the red set at the start of the test is still the
    // drawing colour.
    EXPECT_TRUE(Near(At(50, 275), kShapeRed));  // the face in the drawing colour
    EXPECT_TRUE(Near(At(21, 251), 0xFFFFFF));   // light upper-left edge
    EXPECT_TRUE(Near(At(79, 299), 0x808080));   // dark lower-right edge
}

TEST_F(DrawShapesTest, HealthBarFillsByAmountAndDirection) {
    // At 75 from the left the bar covers three quarters of the width.
    draw_healthbar_direct(0, 0, 99, 9, 75, kShapeBlue, kShapeRed, 0x00FFFF, kShapeGreen, 0, true, false);
    // 75 lies halfway between the mid colour at 50 and the full colour at 100, hence the 0.5.
    const uint32_t expected = merge_colour_rgb(0x00FFFF, kShapeGreen, 0.5);
    EXPECT_TRUE(Near(At(10, 5), expected));
    EXPECT_TRUE(Near(At(70, 5), expected));
    EXPECT_TRUE(Near(At(80, 5), kShapeBlue));
    // At 50 the bar takes exactly the mid colour; from the bottom.
    draw_healthbar_direct(0, 20, 9, 119, 50, kShapeBlue, kShapeRed, 0x00FFFF, kShapeGreen, 3, false, false);
    EXPECT_TRUE(Near(At(5, 110), 0x00FFFF));
    // The filled half is rows 70 to 119. Above it the target stays black, because this call asks
    // for no back.
    EXPECT_TRUE(Near(At(5, 30), 0));
    // Below 0: only the back.
    draw_healthbar_direct(50, 20, 59, 119, -5, kShapeBlue, kShapeRed, 0x00FFFF, kShapeGreen, 0, true, true);
    EXPECT_TRUE(Near(At(55, 60), kShapeBlue));
}

TEST_F(DrawShapesTest, RoundRectFillsItsMiddleAndSparesTheCorners) {
    draw_set_colour_direct(kShapeGreen);
    draw_roundrect_ext_direct(100, 200, 200, 260, 40, 40, false);
    EXPECT_TRUE(Near(At(150, 230), kShapeGreen));
    // Close to the top edge but between the rounded corners, so it is filled. The two checks after
    // it sit in opposite corners, outside the curves.
    EXPECT_TRUE(Near(At(150, 203), kShapeGreen));
    EXPECT_TRUE(Near(At(102, 202), 0));
    EXPECT_TRUE(Near(At(199, 259), 0));
}

TEST_F(DrawShapesTest, ClearAlphaClearsToTheColour) {
    draw_clear_alpha_direct(kShapeRed, 1.0);
    EXPECT_TRUE(Near(At(5, 5), kShapeRed));
    // Together with (5, 5) this samples opposite corners of the 240 x 320 target.
    EXPECT_TRUE(Near(At(235, 315), kShapeRed));
}

}  // namespace
