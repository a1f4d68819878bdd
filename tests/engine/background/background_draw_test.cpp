// Backgrounds made at run time, drawn offscreen and read back; their textures and page entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/background/background.h"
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

namespace {

// Colour arguments to the draw and create calls have red in the low byte, so red is 0x0000FF there
// but 0xFF0000 in a pixel read back.
constexpr uint32_t kBackgroundRedPixel = 0xFFFF0000,
                   kBackgroundGreenPixel = 0xFF00FF00;  // engine pixels 0xAARRGGBB

// The checks for 0 in these tests count on a target that is black wherever nothing was drawn.
class BackgroundDrawTest : public GraphicsFrameTest {
protected:
    // The target pixel as 0xRRGGBB.
    static uint32_t At(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    static bool Near(uint32_t a, uint32_t e) { return ChannelsNear(a, e, 3); }
    // 4 x 4: left half red, right half green.
    static void MakeHalves(CBackground& b) {
        std::vector<uint32_t> pixels(16);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels[size_t(y * 4 + x)] = x < 2 ? kBackgroundRedPixel : kBackgroundGreenPixel;
        // A failed ASSERT_TRUE returns from this helper only, not from the test that called it.
        ASSERT_TRUE(b.load_pixels(pixels.data(), 4, 4, false, false, false, true));
    }
};

// Each form is checked inside the drawn area, on both colours, and just outside it, so a wrong
// size or offset shows up as well as a missing draw.
TEST_F(BackgroundDrawTest, PlainStretchedAndTiledDraws) {
    CBackground b;
    MakeHalves(b);
    ASSERT_EQ(b.get_width(), 4);
    ASSERT_EQ(b.get_height(), 4);

    // Covers columns and rows 10 to 13, so 9 and 14 must still be black.
    b.draw(10, 10);
    EXPECT_TRUE(Near(At(10, 10), 0xFF0000));
    EXPECT_TRUE(Near(At(13, 13), 0x00FF00));
    EXPECT_TRUE(Near(At(14, 10), 0));
    EXPECT_TRUE(Near(At(9, 10), 0));

    b.draw_stretched_ext(50, 50, 20, 10, 0xFFFFFF, 1);  // red 50..59, green 60..69, rows 50..59
    EXPECT_TRUE(Near(At(51, 51), 0xFF0000));
    EXPECT_TRUE(Near(At(58, 58), 0xFF0000));
    EXPECT_TRUE(Near(At(61, 58), 0x00FF00));
    EXPECT_TRUE(Near(At(68, 51), 0x00FF00));
    EXPECT_TRUE(Near(At(71, 55), 0));
    EXPECT_TRUE(Near(At(55, 61), 0));

    // Wipes the two draws above, so the checks below see the tiles alone.
    draw_clear_direct(0xFF000000);
    // Tiles start at x = 1, 5, 9 and so on, and one at -3 covers column 0 with its last, green
    // column. Column 201 is 1 + 50 * 4, the first red column of a tile, and 239 is the third
    // column of its tile, (239 - 1) % 4 = 2, so green.
    b.draw_tiled_ext(1, 0, 1, 1, true, false, 0, 0, 240, 320, 0xFFFFFF, 1);  // one row of tiles
    EXPECT_TRUE(Near(At(1, 1), 0xFF0000));
    EXPECT_TRUE(Near(At(3, 1), 0x00FF00));
    EXPECT_TRUE(Near(At(0, 1), 0x00FF00));    // the tile to the left wraps in
    EXPECT_TRUE(Near(At(201, 2), 0xFF0000));  // 50 tiles on
    EXPECT_TRUE(Near(At(239, 3), 0x00FF00));
    EXPECT_TRUE(Near(At(100, 5), 0));  // not tiled vertically
}

TEST_F(BackgroundDrawTest, ExtPartAndGeneralForms) {
    CBackground b;
    MakeHalves(b);
    // At scale 2 the red half fills columns 100 to 103 and the green half 104 to 107.
    b.draw_ext(100, 100, 2, 2, 0, 0xFFFFFF, 1);  // 8 x 8 from (100, 100)
    EXPECT_TRUE(Near(At(101, 107), 0xFF0000));
    EXPECT_TRUE(Near(At(106, 101), 0x00FF00));
    // The turn is about the top left corner at (150, 150), so the image lands above that point, in
    // rows 146 to 149. Source columns 0 and 1 become rows 149 and 148, red, and columns 2 and 3
    // become rows 147 and 146, green.
    b.draw_ext(150, 150, 1, 1, 90, 0xFFFFFF, 1);  // turned a quarter anticlockwise: green on top
    EXPECT_TRUE(Near(At(151, 147), 0x00FF00));
    EXPECT_TRUE(Near(At(151, 149), 0xFF0000));
    // Takes the 2 x 4 source area at (2, 0) and scales it by 3 across only, filling columns 30 to
    // 35 and rows 200 to 203. Column 36 is the first one outside.
    b.draw_part_ext(2, 0, 2, 4, 30, 200, 3, 1, 0xFFFFFF, 1);  // the green half, 6 x 4
    EXPECT_TRUE(Near(At(30, 200), 0x00FF00));
    EXPECT_TRUE(Near(At(35, 203), 0x00FF00));
    EXPECT_TRUE(Near(At(36, 201), 0));
    EXPECT_TRUE(b.draw_general(0, 0, 2, 4, 80, 200, 1, 1, 0, 0, 0, 0, 0, 1));  // black corners
    EXPECT_TRUE(Near(At(80, 201), 0));
    b.draw_ext(200, 250, 1, 1, 0, 0x000000, 1);  // tinted black
    EXPECT_TRUE(Near(At(200, 250), 0));
}

// Three draws must leave no mark: one without an image, one of width 0 and one of height -1. The
// plain draw at the end shows that the second background can be drawn, so the black pixel before
// it comes from the sizes.
TEST_F(BackgroundDrawTest, NothingIsDrawnForAnEmptyBackgroundOrAnEmptySize) {
    CBackground empty;
    empty.draw_stretched_ext(10, 10, 20, 20, 0xFFFFFF, 1);
    CBackground b;
    b.create_colour(4, 4, 0x0000FF, false);  // red
    b.draw_stretched_ext(100, 100, 0, 20, 0xFFFFFF, 1);
    b.draw_stretched_ext(100, 100, 20, -1, 0xFFFFFF, 1);
    EXPECT_TRUE(Near(At(12, 12), 0));
    EXPECT_TRUE(Near(At(100, 100), 0));
    b.draw(100, 100);
    EXPECT_TRUE(Near(At(100, 100), 0xFF0000));
}

// Follows a run-time background through creation, loss of its texture, rebuilding and clearing.
// Unlike one loaded from game data, it owns its page entry.
TEST_F(BackgroundDrawTest, TextureAndPageEntryLifecycle) {
    CBackground b;
    b.create_colour(6, 3, 0x00FF00, true);
    const int texture = b.get_texture();
    ASSERT_TRUE(GR_Texture_IsValid(texture));
    const TexturePageEntry* e = b.get_page_entry();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(b.owns_page_entry());
    // The entry spans the whole 6 x 3 image uncropped, so its source, target and bounding sizes
    // agree.
    EXPECT_EQ(e->source_w, 6);
    EXPECT_EQ(e->source_h, 3);
    EXPECT_EQ(e->target_w, 6);
    EXPECT_EQ(e->bounding_h, 3);
    EXPECT_EQ(e->texture, texture);
    EXPECT_EQ(b.get_texture_handle(), reinterpret_cast<intptr_t>(e));

    // Gives up the texture only. The pixels must survive in the bitmap, because create_texture
    // below is handed none.
    b.free_texture();  // shut-down
    EXPECT_EQ(b.get_texture(), -1);
    EXPECT_FALSE(GR_Texture_IsValid(texture));
    b.create_texture();  // graphics start again
    // Has to follow create_texture, since the entry records the index of the texture it refers to.
    b.create_page_entry();
    ASSERT_TRUE(GR_Texture_IsValid(b.get_texture()));
    ASSERT_NE(b.get_page_entry(), nullptr);
    EXPECT_EQ(b.get_page_entry()->texture, b.get_texture());

    // Read afresh because the first index was freed above and the rebuilt texture may have another
    // one.
    const int again = b.get_texture();
    b.clear();
    EXPECT_FALSE(GR_Texture_IsValid(again));
    EXPECT_EQ(b.get_texture(), -1);
    EXPECT_EQ(b.get_page_entry(), nullptr);
    EXPECT_EQ(b.get_bitmap(), nullptr);
}

// Compares bitmap, texture and page entry one by one, then clears the source before drawing the
// copy. Anything still shared would be gone by the time of the draw.
TEST_F(BackgroundDrawTest, ACopyOwnsItsOwnBitmapAndTexture) {
    CBackground a;
    a.create_colour(4, 4, 0xFF0000, false);  // blue
    CBackground copy;
    copy.assign_from(a);
    EXPECT_EQ(copy.get_width(), 4);
    ASSERT_NE(copy.get_bitmap(), nullptr);
    EXPECT_NE(copy.get_bitmap(), a.get_bitmap());
    EXPECT_NE(copy.get_texture(), a.get_texture());
    EXPECT_NE(copy.get_page_entry(), a.get_page_entry());
    a.clear();
    copy.draw(20, 20);
    EXPECT_TRUE(Near(At(21, 21), 0x0000FF));
}

// One background has a bitmap and the other is empty, which is enough for the call to stop with a
// message on the error console.
TEST_F(BackgroundDrawTest, AlphaNeedsBothBitmaps) {
    CBackground a, b;
    a.create_colour(2, 2, 0xFFFFFF, false);
    ErrorConsoleCapture capture;
    a.set_alpha_from_background(b);
    EXPECT_EQ(capture.console.text, "Both bitmaps need to be duplicated first\n");
}

// A failed decode returns false, puts the given file name in the message and leaves the background
// without a texture.
TEST_F(BackgroundDrawTest, UndecodableDataIsReported) {
    CBackground b;
    const uint8_t junk[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    ErrorConsoleCapture capture;
    EXPECT_FALSE(b.load_data("junk.bin", junk, sizeof(junk), false, false, false, false));
    EXPECT_EQ(capture.console.text, "Failed to decode background data in junk.bin\n");
    EXPECT_EQ(b.get_texture(), -1);
}

}  // namespace
