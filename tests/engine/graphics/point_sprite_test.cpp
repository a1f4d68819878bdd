// Unrotated square sprites, which the batch hands the device as one point each where it can, take
// the pixels and texels of the quads they stand for: at whole and fractional positions, across the
// viewport's edges, under a scaled view, in a surface, after other sprites on the same texture and
// in every vertex-buffer method; a turned view keeps them turned.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/draw_state_builtins.h"
#include "engine/graphics/graphics_state.h"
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
    const GpuPointSides sides = g_gpu_device.PointSpriteSides(0.0f);
    EXPECT_GE(sides.largest, 64.0f);
    EXPECT_GT(sides.smallest, 0.0f);
    EXPECT_LE(sides.smallest, 1.0f);
    // Two pixels a unit: half the sides.
    set_view_area(0, 0, 120, 160, 0);
    EXPECT_FLOAT_EQ(g_gpu_device.PointSpriteSides(0.0f).smallest, sides.smallest / 2);
    EXPECT_FLOAT_EQ(g_gpu_device.PointSpriteSides(0.0f).largest, sides.largest / 2);
    set_view_area(0, 0, 240, 320, 30);
    EXPECT_EQ(g_gpu_device.PointSpriteSides(0.0f).largest, 0.0f);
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

TEST_F(PointSpriteTest, TexelEdgesNearPixelCentresTakeTheTexelsOfTheQuads) {
    // Squares of 12 pixels, a texel and a half each: every other texel edge lies a little before or
    // after a pixel centre, less than a 256th of a pixel off, while the squares' own edges lie near
    // pixel edges.
    const float kOff[] = {1.0f / 1024, 1.0f / 2048, -1.0f / 1024, 1.0f / 300, -1.0f / 2048};
    std::vector<Square> squares;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            squares.push_back(
                {10.0f + 45 * float(i) + kOff[i], 15.0f + 60 * float(j) + kOff[(i + j) % 5], 12});
    for (const Square& s : squares) Draw(s);
    EXPECT_TRUE(Shows(squares, 240, 320));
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

// Squares drawn as sprites in a state, against the same squares given as quads of their corners:
// colour, alpha and blend modes, filtering, views scaled to the port by odd amounts, and the states
// and sides that must fall back to quads. The squares overlap, and no texel edge of theirs passes
// within a hundredth of a pixel of a pixel centre, where the two may round apart.
TEST_F(PointSpriteTest, EachStateShowsWhatTheQuadsOfTheSquaresShow) {
    struct Port {
        int x, y, w, h;
    };
    const Port whole{0, 0, 240, 320};
    const float largest = g_gpu_device.PointSpriteSides(0.0f).largest;
    struct Case {
        const char* name;
        std::vector<float> sides;
        uint32_t colour;  // 0xBBGGRR
        float alpha;
        int blend_mode;
        bool filtered, alpha_test;
        float scale;  // pixels a unit
        Port port;
        float angle;
        bool points;
        int tolerance;  // per channel
    };
    const Case cases[] = {
        {"coloured", {8, 5, 12}, 0x3399CC, 1, 0, false, false, 1, whole, 0, true, 0},
        {"translucent", {8, 11}, 0xFFFFFF, 0.5f, 0, false, false, 1, whole, 0, true, 0},
        {"additive", {8, 6}, 0x80C0FF, 0.75f, 1, false, false, 1, whole, 0, true, 0},
        {"max", {8}, 0xFF8040, 0.6f, 2, false, false, 1, whole, 0, true, 0},
        {"subtractive", {8, 10}, 0x4080C0, 0.8f, 3, false, false, 1, whole, 0, true, 0},
        {"filtered", {8, 13}, 0xFFFFFF, 1, 0, true, false, 1, whole, 0, true, 1},
        {"filtered at port scale 1.7", {8, 5}, 0xC0FFE0, 0.7f, 0, true, false, 1.7f, whole, 0, true, 1},
        {"port scale 1.5", {8, 5}, 0xFFFFFF, 1, 0, false, false, 1.5f, whole, 0, true, 0},
        {"port scale 1.3", {8, 3}, 0xFFFFFF, 1, 0, false, false, 1.3f, whole, 0, true, 0},
        {"port scale 0.7", {8, 16}, 0xFFFFFF, 1, 0, false, false, 0.7f, whole, 0, true, 0},
        {"a smaller port inside the target",
         {8, 6},
         0xFFFFFF,
         1,
         0,
         false,
         false,
         0.75f,
         {13, 21, 180, 240},
         0,
         true,
         0},
        // Below the smallest point a whole point would be drawn where the quad covers no pixel
        // centre.
        {"a tenth of a pixel", {0.1f}, 0xFFFFFF, 1, 0, false, false, 1, whole, 0, false, 0},
        {"half a pixel", {0.5f}, 0xFFFFFF, 1, 0, false, false, 1, whole, 0, false, 0},
        {"half a pixel at port scale 1.5", {0.3f}, 0xFFFFFF, 1, 0, false, false, 1.5f, whole, 0, false, 0},
        {"above the largest point", {largest + 4}, 0xFFFFFF, 1, 0, false, false, 1, whole, 0, false, 0},
        {"alpha test", {8}, 0xFFFFFF, 0.6f, 0, false, true, 1, whole, 0, false, 0},
        {"a turned view", {8}, 0xFFFFFF, 1, 0, false, false, 1, whole, 20, false, 0},
    };
    const TexturePageEntry entry{0,       0,       kTexels, kTexels,          0, 0, kTexels,
                                 kTexels, kTexels, kTexels, int16_t(texture_)};
    constexpr uint32_t kGround = 0xFF304050u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether a texel edge of a square from `at` falls near a pixel centre on one axis.
        const auto near_centre = [&c](float at, float side, int origin) {
            for (int m = 0; m <= kTexels; ++m) {
                const double pixel = origin + (at + double(side) * m / kTexels) * c.scale - 0.5;
                if (std::fabs(pixel - std::round(pixel)) < 0.01) return true;
            }
            return false;
        };
        // A hundred squares of each side over the view, a few pixels apart, so that sub-pixel ones
        // miss some pixel centres and cover others.
        std::vector<Square> squares;
        for (float side : c.sides)
            for (int k = 0; k < 100; ++k) {
                Square q{20.137f + float(k % 10) * 7.371f + side * 0.1f, 30.713f + float(k / 10) * 9.193f,
                         side};
                while (near_centre(q.x, side, c.port.x)) q.x += 0.0137f;
                while (near_centre(q.y, side, c.port.y)) q.y += 0.0137f;
                squares.push_back(q);
            }
        std::vector<uint32_t> pictures[2];
        for (int quads = 0; quads < 2; ++quads) {
            set_viewport(0, 0, 240, 320);
            set_view_area(0, 0, 240, 320, 0);
            device_clear(kGround, 1.0f, 0, 7);
            set_viewport(c.port.x, c.port.y, c.port.w, c.port.h);
            set_view_area(0, 0, float(c.port.w) / c.scale, float(c.port.h) / c.scale, c.angle);
            draw_set_blend_mode_direct(c.blend_mode);
            texture_set_interpolation_direct(c.filtered);
            draw_set_alpha_test_direct(c.alpha_test);
            TexturePageEntry e = entry;
            for (const Square& q : squares) {
                const float scale = q.side / float(kTexels);
                if (quads) {
                    // The corners the sprite's rectangle has, as a four-corner quad.
                    const float right = 0.0f + float(kTexels) * scale;
                    const float x0 = q.x + 0.0f, y0 = q.y + 0.0f, x1 = q.x + right, y1 = q.y + right;
                    ASSERT_TRUE(
                        GR_TexturePage_DrawPos(&e, x0, y0, x1, y0, x1, y1, x0, y1, c.colour, c.alpha));
                } else {
                    ASSERT_TRUE(
                        GR_TexturePage_DrawExt(&e, 0, 0, q.x, q.y, scale, scale, 0, c.colour, c.alpha));
                }
            }
            if (!quads) {
                EXPECT_EQ(g_graphics.batch.primitive_type == kBatchPointList, c.points);
            }
            GraphicsFlush();
            draw_set_blend_mode_direct(0);
            texture_set_interpolation_direct(false);
            draw_set_alpha_test_direct(false);
            set_viewport(0, 0, 240, 320);
            pictures[quads] = Pixels(240, 320);
        }
        int wrong = 0, drawn = 0;
        std::string named;
        for (int i = 0; i < 240 * 320; ++i) {
            const uint32_t got = pictures[0][size_t(i)], want = pictures[1][size_t(i)];
            if (want != kGround) ++drawn;
            if (c.tolerance == 0 ? got == want : ChannelsNear(got, want, c.tolerance)) continue;
            if (++wrong <= 4) {
                char line[96];
                std::snprintf(line, sizeof line, " (%d, %d): 0x%08X, not 0x%08X;", i % 240, i / 240, got,
                              want);
                named += line;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels differ:" << named;
        // Something to compare: the quads cover pixels (sub-pixel ones only some).
        EXPECT_GT(drawn, 0);
    }
    set_view_area(0, 0, 240, 320, 0);
}

}  // namespace
