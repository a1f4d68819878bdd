// Sprite frames drawn offscreen through their own textures and read back.
#include "engine/sprite/sprite_draw.h"
#include "engine/graphics/display_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/bitmap32.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

constexpr uint32_t kRedPixel = 0xFFFF0000, kGreenPixel = 0xFF00FF00;  // engine pixels 0xAARRGGBB

class SpriteDrawTest : public GraphicsFrameTest {
protected:
    // The target pixel as 0xRRGGBB.
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    static bool Near(uint32_t a, uint32_t e) { return ChannelsNear(a, e, 3); }
    // Two 4 x 4 frames, red then green, origin (2, 2).
    static std::unique_ptr<CSprite> TwoFrames() {
        std::vector<uint32_t> pixels(32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) pixels[size_t(y * 8 + x)] = x < 4 ? kRedPixel : kGreenPixel;
        auto s = std::make_unique<CSprite>();
        s->load_from_pixels(pixels.data(), 8, 4, 2, false, false, false, 2, 2, 1);
        s->name = "spr_test";
        return s;
    }
};

TEST_F(SpriteDrawTest, FramesWrapAndTheOriginLandsOnThePosition) {
    auto s = TwoFrames();
    SpriteDraw(*s, 0, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(48, 48), 0xFF0000));
    EXPECT_TRUE(Near(At(51, 51), 0xFF0000));
    EXPECT_TRUE(Near(At(52, 50), 0));
    SpriteDraw(*s, -1, 100, 50, 1, 1, 0, 0xFFFFFF, 1);  // frame -1 is frame 1
    EXPECT_TRUE(Near(At(100, 50), 0x00FF00));
    SpriteDraw(*s, 4, 150, 50, 1, 1, 0, 0xFFFFFF, 1);  // frame 4 is frame 0
    EXPECT_TRUE(Near(At(150, 50), 0xFF0000));
    SpriteDrawSimple(*s, -3, 200, 50);  // frame -3 is frame 1
    EXPECT_TRUE(Near(At(200, 50), 0x00FF00));
    SpriteDrawSimple(*s, 5, 50, 150);  // frame 5 is frame 1
    EXPECT_TRUE(Near(At(50, 150), 0x00FF00));
    SpriteDrawSimple(*s, INT32_MIN, 100, 150);  // the lowest frame is frame 0
    EXPECT_TRUE(Near(At(100, 150), 0xFF0000));
}

TEST_F(SpriteDrawTest, ScaleRotationStretchAndSimpleForms) {
    auto s = TwoFrames();
    SpriteDraw(*s, 0, 50, 100, 3, 3, 0, 0xFFFFFF, 1);  // covers 44..55
    EXPECT_TRUE(Near(At(45, 95), 0xFF0000));
    EXPECT_TRUE(Near(At(54, 105), 0xFF0000));
    EXPECT_TRUE(Near(At(57, 100), 0));
    SpriteDraw(*s, 1, 120, 100, 8, 1, 90, 0xFFFFFF, 1);  // 32 wide turned upright
    EXPECT_TRUE(Near(At(120, 88), 0x00FF00));
    EXPECT_TRUE(Near(At(110, 100), 0));
    s->draw_stretched_ext(0, 150, 150, 20, 10, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(150, 150), 0xFF0000));
    EXPECT_TRUE(Near(At(169, 159), 0xFF0000));
    EXPECT_TRUE(Near(At(171, 155), 0));
    SpriteDrawSimple(*s, 1, 200, 200);
    EXPECT_TRUE(Near(At(198, 198), 0x00FF00));
}

TEST_F(SpriteDrawTest, ColourTintsTheFrame) {
    auto s = TwoFrames();
    SpriteDraw(*s, 1, 60, 60, 1, 1, 0, 0x000000, 1);  // tinted black
    EXPECT_TRUE(Near(At(60, 60), 0));
    SpriteDraw(*s, 0, 80, 60, 1, 1, 0, 0xFFFFFF, 0.5f);
    const uint32_t p = At(80, 60);
    EXPECT_NEAR(int(p >> 16 & 0xFF), 128, 4);
}

TEST_F(SpriteDrawTest, CullingUsesTheScaledRadius) {
    auto s = TwoFrames();
    view_bounds_update();
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    view_bounds_get(&min_x, &min_y, &max_x, &max_y);
    const double left = min_x;
    const double r = s->cull_radius;
    EXPECT_TRUE(sprite_in_view(left - r, 100, r));
    EXPECT_FALSE(sprite_in_view(left - r - 0.5, 100, r));
    EXPECT_FALSE(sprite_in_view(std::nan(""), 100, r));
    // Far off to the left, a scale of -2 culls like 2 and nothing is drawn or reported.
    ErrorConsoleCapture capture;
    s->page_entries[0]->texture = -1;  // its own entry names no texture
    SpriteDraw(*s, 0, float(left - 3 * r), 100, -2, -2, 0, 0xFFFFFF, 1);
    EXPECT_EQ(capture.console.text, "");
}

// A draw off the view is skipped only while culling is on; 3-D mode lifts it for the transformed
// draw alone.
TEST_F(SpriteDrawTest, CullingHoldsWhileOnAndThreeDModeLiftsItForTheTransformedDraw) {
    auto s = TwoFrames();
    s->page_entries[0]->texture = -1;  // a draw reports the sprite, a culled one says nothing
    view_bounds_update();
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    view_bounds_get(&min_x, &min_y, &max_x, &max_y);
    const float far_left = float(min_x - 3 * s->cull_radius);
    const struct {
        bool culling_off, mode_3d, simple, drawn;
    } cases[] = {
        {false, false, false, false}, {false, false, true, false}, {true, false, false, true},
        {true, false, true, true},    {false, true, false, true},  {false, true, true, false},
    };
    for (const auto& c : cases) {
        transforms_set_culling_off(c.culling_off);
        transforms_set_mode_3d(c.mode_3d);
        ErrorConsoleCapture capture;
        if (c.simple)
            SpriteDrawSimple(*s, 0, far_left, 100);
        else
            SpriteDraw(*s, 0, far_left, 100, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(!capture.console.text.empty(), c.drawn) << c.culling_off << c.mode_3d << c.simple;
    }
    transforms_set_culling_off(false);
    transforms_set_mode_3d(false);
}

TEST_F(SpriteDrawTest, AFrameWithoutATextureReportsTheSpriteByName) {
    auto s = TwoFrames();
    s->page_entries[0]->texture = -1;  // its own entry names no texture
    ErrorConsoleCapture capture;
    SpriteDraw(*s, 0, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(capture.console.text, "Error attempting to draw sprite spr_test\n");
    capture.console.text.clear();
    s->draw_stretched_ext(0, 10, 10, 0, 10, 0xFFFFFF, 1);  // w = 0: nothing, silently
    CSprite empty;
    SpriteDraw(empty, 0, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(capture.console.text, "");
}

TEST_F(SpriteDrawTest, ExtractBitmapsTakesFramesOffTheirTexturePage) {
    // A 4 x 2 page: the entry's stored 2 x 2 image (green) sits at (1, 1) of a 4 x 3 frame.
    std::vector<uint32_t> page(8);
    for (int i = 0; i < 8; ++i) page[size_t(i)] = (i % 4) < 2 ? kRedPixel : kGreenPixel;
    const int id = GR_Texture_CreateFromData(4, 2, page.data(), page.size() * 4);
    ASSERT_GE(id, 0);
    TexturePageEntry entry{2, 0, 2, 2, 1, 1, 2, 2, 4, 3, int16_t(id)};
    CSprite s;
    s.frame_count = 1;
    s.width = 4;
    s.height = 3;
    s.page_entries = {&entry};
    ASSERT_TRUE(s.extract_bitmaps());
    ASSERT_EQ(s.bitmap_count(), 1);
    const CBitmap32& b = *s.bitmaps[0];
    ASSERT_EQ(b.get_width(), 4);
    ASSERT_EQ(b.get_height(), 3);
    const uint32_t* p = b.get_pixels().second;
    EXPECT_EQ(p[0], 0u);                   // the trimmed border is transparent
    EXPECT_EQ(p[1 * 4 + 1], kGreenPixel);  // the stored image at its offset
    EXPECT_EQ(p[2 * 4 + 2], kGreenPixel);
    EXPECT_EQ(p[2 * 4 + 3], 0u);
    s.page_entries.clear();
    GR_Texture_Free(id);
}

}  // namespace
