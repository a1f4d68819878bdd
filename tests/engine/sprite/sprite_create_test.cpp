// Run-time sprite creation and editing workers.
#include <gtest/gtest.h>

#include <string>

#include "engine/code/error_channel.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/bitmap_loader.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

// Collects the reports of one test. It is global because the handler below is a free function with
// no fixture to write to.
std::string g_create_errors;
void SpriteCreateRecord(const char* text, bool) {
    g_create_errors += text;
    g_create_errors += '\n';
}

class SpriteCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_create_errors.clear();
        // The previous handler is kept so that TearDown can put it back; otherwise later tests
        // would report into this string.
        previous_ = error_set_report_handler(SpriteCreateRecord);
    }
    void TearDown() override { error_set_report_handler(previous_); }
    ErrorReportHandler previous_ = nullptr;
};

uint32_t PixelOf(const CSprite& s, int frame, int x, int y) {
    // Rows are counted with the bitmap's own width. Frame and position are not checked, so callers
    // must stay in range. Alpha is the top byte of the result.
    const CBitmap32& b = *s.bitmaps[size_t(frame)];
    return b.get_pixels().second[size_t(y * b.get_width() + x)];
}

TEST_F(SpriteCreateTest, StripCutsEqualFramesAndDropsLeftOverColumns) {
    std::vector<std::string> rows(20, std::string(100, '#'));
    // 100 / 3 = 33 columns per frame, so the frames take columns 0 to 98 and column 99 is dropped.
    auto s = SpriteOf(rows, 3, 5, 6);
    EXPECT_EQ(s->frame_count, 3);
    EXPECT_EQ(s->width, 33);
    EXPECT_EQ(s->height, 20);
    EXPECT_EQ(s->bitmap_count(), 3);
    EXPECT_EQ(s->xorigin, 5);
    EXPECT_EQ(s->yorigin, 6);
    EXPECT_EQ(s->texture_count(), 3);
    EXPECT_EQ(s->page_entries.size(), 3u);
    EXPECT_EQ(s->bbox_right, 32);
}

TEST_F(SpriteCreateTest, CreateFromBitmapKeepsAlphaOrKeysOutTheBackground) {
    // Rows run from the top, so element 2 (0x80445566) is the bottom-left pixel, the one whose
    // colour the keyed sprite loses.
    const uint32_t pixels[4] = {0x00000000, 0xFF112233, 0x80445566, 0xFF778899};
    BitmapLoader loader(pixels, 2, 2);
    std::unique_ptr<TBitmap> bitmap(loader.get_frame(0));
    CSprite kept;
    // Not transparent, so the half-transparent pixel keeps its alpha and no masks are made.
    kept.create_from_bitmap(bitmap.get(), true, false, false, true, 1, 1, 1);
    EXPECT_EQ(kept.frame_count, 1);
    EXPECT_EQ(PixelOf(kept, 0, 0, 1), 0x80445566u);
    EXPECT_EQ(kept.bbox_right, 1);  // not transparent: the whole frame
    EXPECT_FALSE(kept.masks_built);
    // Transparent: the bottom-left colour is keyed out.
    CSprite keyed;
    keyed.create_from_bitmap(bitmap.get(), true, true, false, true, 0, 0, 1);
    EXPECT_EQ(PixelOf(keyed, 0, 0, 1) >> 24, 0u);
    ASSERT_TRUE(keyed.masks_built);
    EXPECT_EQ(keyed.masks[0][0], 0);
    EXPECT_EQ(keyed.masks[0][1], 1);
    EXPECT_EQ(keyed.masks[0][2], 0);
    // Column 0 is empty from top to bottom: its upper pixel had alpha 0 already and its lower one
    // was keyed out. The box therefore starts at column 1.
    EXPECT_EQ(keyed.bbox_left, 1);
    EXPECT_EQ(keyed.bbox_top, 0);
}

TEST_F(SpriteCreateTest, AddedFrameIsStretchedToTheSpriteSize) {
    auto s = SpriteOf(std::vector<std::string>(4, "####"));
    const uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF};
    BitmapLoader loader(pixels, 2, 2);
    std::unique_ptr<TBitmap> bitmap(loader.get_frame(0));
    s->add_frame_from_bitmap(bitmap.get(), false, false, 1);
    ASSERT_EQ(s->frame_count, 2);
    EXPECT_EQ(s->bitmaps[1]->get_width(), 4);
    // Doubling 2 x 2 to 4 x 4 makes each source pixel a 2 x 2 block: (1, 1) falls in source (0, 0)
    // and (3, 0) in source (1, 0).
    EXPECT_EQ(PixelOf(*s, 1, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(*s, 1, 3, 0), 0xFF00FF00u);
    EXPECT_EQ(s->page_entries.size(), 2u);
}

TEST_F(SpriteCreateTest, MergeAppendsTheOtherFramesResized) {
    auto three = SpriteOf({"#.....", "......"}, 3);  // 2 x 2 frames
    auto two = SpriteOf({"########"}, 2);            // 4 x 1 frames
    // The destination's size wins: the 4 x 1 frames become 2 x 2 and go after the three existing
    // ones, at indices 3 and 4. The masks must grow to five as well.
    three->merge(*two);
    ASSERT_EQ(three->frame_count, 5);
    EXPECT_EQ(three->bitmap_count(), 5);
    EXPECT_EQ(three->bitmaps[4]->get_width(), 2);
    EXPECT_EQ(three->bitmaps[4]->get_height(), 2);
    EXPECT_EQ(PixelOf(*three, 0, 0, 0), 0xFF808080u);
    EXPECT_EQ(three->mask_count, 5);
    EXPECT_TRUE(g_create_errors.empty());
}

TEST_F(SpriteCreateTest, EditingSpritesWithoutBitmapsIsRefused) {
    CSprite empty;  // no bitmaps, as a sprite on the game data's pages
    auto other = SpriteOf({"#"});
    // Neither side has bitmaps, and one call must report both problems, so the check of the source
    // may not be skipped once the destination has failed.
    empty.merge(CSprite());
    EXPECT_NE(g_create_errors.find("sprite_merge() requires the destination sprite to have been duplicated"),
              std::string::npos);
    EXPECT_NE(g_create_errors.find("sprite_merge() requires the source sprite to have been duplicated"),
              std::string::npos);
    EXPECT_EQ(empty.frame_count, 0);
}

TEST_F(SpriteCreateTest, AlphaFromSpriteCyclesTheSourceFrames) {
    auto target = SpriteOf({"######"}, 3);                                               // three 2 x 1 frames
    // All four pixels are opaque, so the alpha written to the target comes from their brightness,
    // not from their own alpha.
    const uint32_t source_pixels[4] = {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF};  // black, white
    CSprite source;
    source.load_from_pixels(source_pixels, 4, 1, 2, true, false, false, 0, 0, 1);
    // The source has two frames and the target three, so target frame 2 takes source frame 2 % 2 =
    // 0.
    target->set_alpha_from_sprite(source);
    EXPECT_EQ(PixelOf(*target, 0, 0, 0) >> 24, 0u);    // source frame 0: black
    EXPECT_EQ(PixelOf(*target, 1, 0, 0) >> 24, 255u);  // source frame 1: white
    EXPECT_EQ(PixelOf(*target, 2, 1, 0) >> 24, 0u);    // source frame 0 again
}

TEST_F(SpriteCreateTest, AssignCopiesFramesAndSettings) {
    auto original = SpriteOf({"#..#"}, 2, 1, 0);
    CSprite copy;
    copy.assign_from(*original);
    EXPECT_EQ(copy.frame_count, 2);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.xorigin, 1);
    EXPECT_EQ(copy.bitmap_count(), 2);
    EXPECT_TRUE(copy.owns_page_entries);
    // The copy has bitmaps of its own, so editing one sprite leaves the other alone.
    EXPECT_NE(copy.bitmaps[0].get(), original->bitmaps[0].get());
    ASSERT_TRUE(copy.masks_built);
    // The strip is cut into "#." and ".#", so in frame 1 the solid pixel is the second one.
    EXPECT_EQ(copy.masks[1][1], 1);
}

TEST_F(SpriteCreateTest, FrameBitmapIsGivenOnlyForFramesInRange) {
    auto s = SpriteOf({"#.", ".#"}, 2);
    // Frame numbers do not wrap here: -1 gives null rather than the last frame.
    EXPECT_EQ(s->get_frame_bitmap(-1), nullptr);
    EXPECT_EQ(s->get_frame_bitmap(2), nullptr);
    // The caller owns the returned bitmap, hence the unique_ptr.
    std::unique_ptr<TBitmap> frame(s->get_frame_bitmap(1));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->get_width(), 1);
}

TEST_F(SpriteCreateTest, UnreadableDataLeavesTheSpriteAsItWas) {
    auto s = SpriteOf({"##"});
    const uint8_t junk[] = {0xFF, 0xD8, 0xFF, 1, 2, 3};  // looks like JPEG, is nothing
    // The data has to be decoded before the old frames are dropped, or the width of 2 checked
    // below would be lost.
    EXPECT_FALSE(s->load_jpeg_data(junk, sizeof junk, 1, true, true, false, 0, 0, 0));
    EXPECT_FALSE(s->load_png_data(junk, sizeof junk, 1, true, true, false, 0, 0, 0));
    EXPECT_EQ(s->width, 2);
    EXPECT_FALSE(s->load_from_file("no_such_file.png", 1, true, true, false, true, 0, 0, 0));
}

}  // namespace
