// Unrotated square sprites, which the batch hands the device as one point each where it can, take
// the pixels and texels of the quads they stand for: at whole and fractional positions, across the
// viewport's edges, under a scaled view, in a surface, after other sprites on the same texture and
// in every vertex-buffer method; a turned view keeps them turned.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

constexpr int kTexels = 8;
constexpr uint32_t kBlack = 0xFF000000u;

// Each texel its own colour.
uint32_t Texel(int i, int j) {
    return kBlack | uint32_t(0x10 + 0x20 * i) << 16 | uint32_t(0x10 + 0x20 * j) << 8 | 0x80u;
}

struct Square {
    float x, y, side;
};

class PointSpriteTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::vector<uint32_t> texels(kTexels * kTexels);
        for (int j = 0; j < kTexels; ++j)
            for (int i = 0; i < kTexels; ++i) texels[size_t(j * kTexels + i)] = Texel(i, j);
        texture_ = GR_Texture_CreateFromData(kTexels, kTexels, texels.data(), texels.size() * 4);
        ASSERT_GE(texture_, 0);
    }
    void TearDown() override {
        if (texture_ >= 0) GR_Texture_Free(texture_);
        vertex_buffer_method_set(0);
        GraphicsFrameTest::TearDown();
    }

    // The whole texture drawn as a side x side sprite with its top-left corner at (x, y).
    void Draw(const Square& s) {
        const int16_t side = int16_t(s.side);
        TexturePageEntry e{0, 0, kTexels, kTexels, 0, 0, side, side, side, side, int16_t(texture_)};
        ASSERT_TRUE(GR_TexturePage_Draw(&e, s.x, s.y));
    }

    // The pixels of the w x h target from (0, 0), top row first.
    static std::vector<uint32_t> Pixels(int w, int h) {
        GraphicsFlush();
        std::vector<uint32_t> pixels(size_t(w * h));
        EXPECT_TRUE(g_gpu_device.ReadPixels(0, 0, w, h, pixels.data()));
        return pixels;
    }

    // What a pixel of a target cleared black shows with the squares drawn in order, `scale` pixels
    // to a unit: the last square whose inside holds the pixel's centre, at the texel under it. A
    // centre on a left edge is inside and on a texel edge takes the texel after it; top, right and
    // bottom edges must not pass through pixel centres.
    static uint32_t Expected(const std::vector<Square>& squares, int px, int py, float scale) {
        const double cx = (px + 0.5) / scale, cy = (py + 0.5) / scale;
        uint32_t colour = kBlack;
        for (const Square& s : squares) {
            const double fx = (cx - s.x) / s.side, fy = (cy - s.y) / s.side;
            if (fx >= 0 && fx < 1 && fy > 0 && fy < 1) colour = Texel(int(fx * kTexels), int(fy * kTexels));
        }
        return colour;
    }

    // Every pixel of the w x h target against Expected; the first few that differ are named.
    static ::testing::AssertionResult Shows(const std::vector<Square>& squares, int w, int h,
                                            float scale = 1) {
        const std::vector<uint32_t> pixels = Pixels(w, h);
        int wrong = 0;
        std::string named;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const uint32_t want = Expected(squares, px, py, scale), got = pixels[size_t(py * w + px)];
                if (got == want) continue;
                if (++wrong <= 4) {
                    char line[96];
                    std::snprintf(line, sizeof line, " (%d, %d): 0x%08X, not 0x%08X;", px, py, got, want);
                    named += line;
                }
            }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ:" << named;
    }

    int texture_ = -1;
};

TEST_F(PointSpriteTest, PlainDrawingTakesPointsAndATurnedViewDoesNot) {
    EXPECT_GE(g_gpu_device.PointSpriteSideLimit(0.0f), 64.0f);
    set_view_area(0, 0, 240, 320, 30);
    EXPECT_EQ(g_gpu_device.PointSpriteSideLimit(0.0f), 0.0f);
}

TEST_F(PointSpriteTest, SquaresTakeTheirPixelsAndTexelsInEveryBufferMethod) {
    // Whole and fractional places, several sides, squares whose left edges pass through pixel
    // centres, and squares cut by each edge of the viewport, some with their centres off it.
    std::vector<Square> squares = {{10, 10, 8},          {30.3f, 12.7f, 8},   {50.6f, 40.2f, 16},
                                   {100.1f, 60.9f, 24},  {-6.3f, 100.2f, 8},  {-2.2f, 130.4f, 8},
                                   {236.4f, 150.3f, 8},  {120.3f, -5.6f, 16}, {140.2f, 315.3f, 8},
                                   {-10.7f, -10.2f, 16}, {233.1f, 313.2f, 16}};
    for (int k = 0; k < 24; ++k) squares.push_back({float(k) * 9.75f - 3.5f, 200.3f + float(k % 3) * 20, 8});
    for (int method = 0; method < 3; ++method) {
        SCOPED_TRACE("vertex-buffer method " + std::to_string(method));
        vertex_buffer_method_set(method);
        device_clear(kBlack, 1.0f, 0, 7);
        for (const Square& s : squares) Draw(s);
        EXPECT_TRUE(Shows(squares, 240, 320));
    }
}

TEST_F(PointSpriteTest, AScaledViewSpreadsThemOverItsPixels) {
    set_view_area(0, 0, 120, 160, 0);  // two pixels a unit
    const std::vector<Square> squares = {{10.3f, 20.3f, 8}, {-3.1f, 40.2f, 8}, {117.4f, 150.6f, 8}};
    for (const Square& s : squares) Draw(s);
    EXPECT_TRUE(Shows(squares, 240, 320, 2));
}

TEST_F(PointSpriteTest, ARunOfSquaresAfterAnotherSpriteOnTheirTextureIsDrawnInOrder) {
    // A wide sprite first, then more squares than a quad batch keeps, overlapping one another and
    // the wide sprite, then the wide sprite again over some of them.
    const int16_t w = 40, h = 8;
    TexturePageEntry wide{0, 0, kTexels, kTexels, 0, 0, w, h, w, h, int16_t(texture_)};
    ASSERT_TRUE(GR_TexturePage_Draw(&wide, 20.2f, 30.3f));
    std::vector<Square> squares;
    for (int k = 0; k < 40; ++k)
        squares.push_back({15.3f + 4.25f * float(k % 10), 26.4f + 5.2f * float(k / 10), 8});
    for (const Square& s : squares) Draw(s);
    ASSERT_TRUE(GR_TexturePage_Draw(&wide, 20.2f, 40.3f));
    const std::vector<uint32_t> pixels = Pixels(120, 80);
    for (int py = 0; py < 80; ++py)
        for (int px = 0; px < 120; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            uint32_t want = Expected(squares, px, py, 1);
            const double fx = (cx - 20.2) / w, fy = (cy - 40.3) / h;
            if (fx > 0 && fx < 1 && fy > 0 && fy < 1) want = Texel(int(fx * kTexels), int(fy * kTexels));
            if (want == kBlack) {
                // Under the first wide sprite only: not what is checked here.
                const double gy = (cy - 30.3) / h;
                if (fx > 0 && fx < 1 && gy > 0 && gy < 1) continue;
            }
            ASSERT_EQ(pixels[size_t(py * 120 + px)], want) << "pixel " << px << ", " << py;
        }
}

TEST_F(PointSpriteTest, SquaresAmongOtherSpritesOnTheirTextureBreakNoBatch) {
    // Wide sprites taking turns with squares, then turned ones: one draw call each time.
    const int16_t w = 40, h = 8;
    TexturePageEntry wide{0, 0, kTexels, kTexels, 0, 0, w, h, w, h, int16_t(texture_)};
    for (int turned = 0; turned < 2; ++turned) {
        GraphicsFlush();
        const int before = batch_statistics().draw_calls;
        for (int k = 0; k < 40; ++k) {
            if (turned)
                ASSERT_TRUE(GR_TexturePage_DrawExt(&wide, 0, 0, float(k), 100.3f, 1, 1, 0.5f, 0xFFFFFF, 1));
            else
                ASSERT_TRUE(GR_TexturePage_Draw(&wide, float(k), 100.3f));
            Draw({float(k), 50.3f, 8});
        }
        GraphicsFlush();
        EXPECT_EQ(batch_statistics().draw_calls - before, 1) << (turned ? "turned" : "wide");
    }
}

TEST_F(PointSpriteTest, InASurfaceAsOnTheScreen) {
    const int id = surface_create_direct(64, 48, -1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(surface_target_push(0, id));
    device_clear(kBlack, 1.0f, 0, 7);
    const std::vector<Square> squares = {{3.3f, 4.6f, 8}, {58.2f, 43.1f, 8}, {-4.4f, 20.2f, 16}};
    for (const Square& s : squares) Draw(s);
    EXPECT_TRUE(Shows(squares, 64, 48));
    ASSERT_TRUE(surface_target_pop());
    surface_free_direct(id, false);
}

TEST_F(PointSpriteTest, TheyAreHiddenAtTheirOwnDepth) {
    // In 3-D mode with an upright orthographic projection, a wide sprite near the eye and squares
    // behind it: where they overlap the wide sprite stays.
    d3d_start_direct(true);
    d3d_set_projection_ortho_direct(0, 0, 240, 320, 0);
    device_clear(kBlack, 1.0f, 0, 7);
    const int16_t w = 40, h = 8;
    TexturePageEntry wide{0, 0, kTexels, kTexels, 0, 0, w, h, w, h, int16_t(texture_)};
    d3d_set_depth_direct(10);
    ASSERT_TRUE(GR_TexturePage_Draw(&wide, 20.2f, 30.3f));
    d3d_set_depth_direct(100);
    const std::vector<Square> squares = {{30.3f, 26.4f, 8}, {50.6f, 50.2f, 8}};
    for (const Square& s : squares) Draw(s);
    const std::vector<uint32_t> pixels = Pixels(120, 80);
    d3d_start_direct(false);
    // The pixel (34, 32) lies inside both the wide sprite and the first square: the wide sprite's.
    EXPECT_EQ(pixels[size_t(32 * 120 + 34)],
              Texel(int((34.5 - 20.2) / w * kTexels), int((32.5 - 30.3) / h * kTexels)));
    // Where only a square is, the square.
    EXPECT_EQ(pixels[size_t(54 * 120 + 54)], Expected(squares, 54, 54, 1));
}

TEST_F(PointSpriteTest, ATurnedViewTurnsThem) {
    set_view_area(0, 0, 240, 320, 90);
    Draw({100.3f, 100.3f, 16});
    // A quarter turn about the view's centre (120, 160) carries the square's centre (108.3, 108.3)
    // to (171.7, 148.3) or (68.3, 171.7); one of them shows it and the unturned place does not.
    const std::vector<uint32_t> pixels = Pixels(240, 320);
    const auto at = [&](int x, int y) { return pixels[size_t(y * 240 + x)]; };
    EXPECT_TRUE(at(171, 148) != kBlack || at(68, 171) != kBlack);
    EXPECT_EQ(at(108, 108), kBlack);
}

}  // namespace
