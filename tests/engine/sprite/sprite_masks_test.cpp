// Bounding boxes and masks of run-time sprites made from known images.
#include <gtest/gtest.h>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmap_loader.h"
#include "engine/graphics/texture_page.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

// Turns row y of mask m into text, so a failed check prints the picture. Cell (x, y) sits at y *
// width + x, one cell per pixel. Nothing is range-checked, so the masks must be built first.
std::string MaskRow(const CSprite& s, int m, int y) {
    std::string row;
    for (int x = 0; x < s.width; ++x) row += s.masks[size_t(m)][size_t(y * s.width + x)] ? '#' : '.';
    return row;
}

TEST(SpriteMasksTest, AutomaticBoxAndPreciseMasksComeFromTheOpaquePixels) {
    auto s = SpriteOf({"......", "..#...", "...##.", "......"}, 2);  // two 3 x 4 frames
    EXPECT_EQ(s->frame_count, 2);
    EXPECT_EQ(s->width, 3);
    // Frame 0 holds (2, 1); frame 1 holds (0, 2) and (1, 2).
    EXPECT_EQ(s->bbox_left, 0);
    EXPECT_EQ(s->bbox_top, 1);
    EXPECT_EQ(s->bbox_right, 2);
    EXPECT_EQ(s->bbox_bottom, 2);
    ASSERT_TRUE(s->masks_built);
    ASSERT_EQ(s->mask_count, 2);
    EXPECT_EQ(MaskRow(*s, 0, 1), "..#");
    EXPECT_EQ(MaskRow(*s, 1, 2), "##.");
    // The origin is (0, 0), and the far corner of the 3 x 4 frame lies sqrt(9 + 16) = 5 away.
    EXPECT_EQ(s->cull_radius, 5);
    ASSERT_EQ(s->page_entries.size(), 2u);
    EXPECT_TRUE(s->owns_page_entries);
    EXPECT_EQ(s->page_entries[1]->bounding_w, 3);
}

TEST(SpriteMasksTest, FullyTransparentFramesKeepTheInvertedBox) {
    auto s = SpriteOf({"....", "...."});
    // No opaque pixel narrows the box: left is 4 - 1 = 3 and top 2 - 1 = 1, while right and bottom
    // are 0.
    EXPECT_EQ(s->bbox_left, 3);
    EXPECT_EQ(s->bbox_top, 1);
    EXPECT_EQ(s->bbox_right, 0);
    EXPECT_EQ(s->bbox_bottom, 0);
}

TEST(SpriteMasksTest, BoxModesAndManualBoxes) {
    auto s = SpriteOf({"....", ".#..", "...."});
    const int radius = s->cull_radius;
    s->set_bbox(0, 0, 1, 1);  // mode 0: ignored
    EXPECT_EQ(s->bbox_left, 1);
    // Mode 1 takes the whole frame, with inclusive edges: right is 4 - 1 = 3, bottom 3 - 1 = 2.
    s->set_bbox_mode(1);
    EXPECT_EQ(s->bbox_right, 3);
    EXPECT_EQ(s->bbox_bottom, 2);
    s->xorigin = 40;  // a recompute would change the radius
    for (int mode : {3, -1, 1}) s->set_bbox_mode(mode);
    EXPECT_EQ(s->cull_radius, radius);
    s->set_bbox_mode(2);
    s->set_bbox(5, 6, 1, 2);  // stored as given, left > right
    EXPECT_EQ(s->bbox_left, 5);
    EXPECT_EQ(s->bbox_right, 1);
}

TEST(SpriteMasksTest, CollisionMaskShapesOnATenByTenBox) {
    std::vector<std::string> rows(10, std::string(10, '#'));
    auto s = SpriteOf(rows);
    // The arguments are separate masks per frame, box mode (0 automatic, 1 whole frame, 2 manual),
    // box, shape kind (0 precise, 1 rectangle, 2 ellipse, 3 diamond) and alpha tolerance.
    s->collision_mask(true, 2, {0, 0, 9, 9}, 2, 0);  // ellipse
    const auto solid = [&](int x, int y) { return s->masks[0][size_t(y * 10 + x)] != 0; };
    EXPECT_TRUE(solid(0, 4));
    EXPECT_FALSE(solid(9, 4));
    EXPECT_FALSE(solid(0, 0));
    s->collision_mask(true, 2, {0, 0, 9, 9}, 3, 0);  // diamond
    EXPECT_TRUE(solid(4, 0));
    EXPECT_FALSE(solid(1, 1));
    s->collision_mask(true, 2, {2, 3, 4, 5}, 1, 0);  // rectangle
    EXPECT_TRUE(solid(2, 3));
    // Right and bottom belong to the rectangle, so (4, 5) is solid and (5, 5) is the first column
    // outside.
    EXPECT_TRUE(solid(4, 5));
    EXPECT_FALSE(solid(5, 5));
    s->collision_mask(true, 2, {0, 0, 9, 9}, 7, 0);  // unknown kind: empty
    EXPECT_FALSE(solid(4, 4));
    EXPECT_TRUE(s->masks_built);
}

TEST(SpriteMasksTest, ManualModeClampsTheBoxToTheFrame) {
    auto s = SpriteOf(std::vector<std::string>(16, std::string(16, '#')));
    // Only the sides beyond the 16 x 16 frame move: -5 becomes 0 and 100 becomes 15, while 2 and 3
    // stay.
    s->collision_mask(true, 2, {-5, 2, 100, 3}, 1, 0);
    EXPECT_EQ(s->bbox_left, 0);
    EXPECT_EQ(s->bbox_top, 2);
    EXPECT_EQ(s->bbox_right, 15);
    EXPECT_EQ(s->bbox_bottom, 3);
}

TEST(SpriteMasksTest, UnclampedManualBoxNeverWritesOutsideTheMask) {
    auto s = SpriteOf({"##", "##"});
    s->set_bbox_mode(2);
    s->set_bbox(-50, -50, 50, 50);
    // The stored box still runs from -50 to 50, so the fill itself has to stop at the four cells
    // of the mask.
    s->collision_mask(true, 9, {0, 0, 0, 0}, 1, 0);  // unknown mode keeps the stored box
    ASSERT_EQ(s->masks[0].size(), 4u);
    EXPECT_EQ(MaskRow(*s, 0, 0), "##");
}

TEST(SpriteMasksTest, NotSeparateMasksUniteEachFrameWithTheFirst) {
    // Frames of width 3: "#..", "..#", "..." (the last column is dropped).
    auto t = SpriteOf({"#....#...#"}, 3);
    t->collision_mask(false, 1, {0, 0, 0, 0}, 0, 0);
    EXPECT_EQ(MaskRow(*t, 0, 0), "#..");
    EXPECT_EQ(MaskRow(*t, 1, 0), "#.#");
    // Frame 2 is empty and gets frame 0 alone. A running union would have carried over frame 1's
    // pixel and given "#.#".
    EXPECT_EQ(MaskRow(*t, 2, 0), "#..");
    EXPECT_EQ(t->bbox_right, 2);
}

TEST(SpriteMasksTest, ToleranceComparesTheAlphaBitsUnshifted) {
    const uint32_t pixels[2] = {0x01FFFFFF, 0x00FFFFFF};  // alpha 1, alpha 0
    CSprite s;
    s.load_from_pixels(pixels, 2, 1, 1, true, true, false, 0, 0, 1);
    // Alpha 1 in place is 0x01000000, far above 254, so the pixel counts as opaque. Shifted down
    // it would be 1 and fall under the tolerance.
    s.collision_mask(true, 0, {0, 0, 0, 0}, 0, 254);
    EXPECT_EQ(MaskRow(s, 0, 0), "#.");
    EXPECT_EQ(s.bbox_left, 0);
    EXPECT_EQ(s.bbox_right, 0);
}

TEST(SpriteMasksTest, AutomaticModeCropsOwnPageEntriesToTheOpaquePixels) {
    auto s = SpriteOf({"....", ".##.", "...."});
    // Source and target move by the same (1, 1), so the cropped 2 x 1 image still lands where it
    // was in the frame.
    s->collision_mask(true, 0, {0, 0, 0, 0}, 0, 0);
    const TexturePageEntry& e = *s->page_entries[0];
    EXPECT_EQ(e.source_x, 1);
    EXPECT_EQ(e.source_y, 1);
    EXPECT_EQ(e.target_x, 1);
    EXPECT_EQ(e.target_y, 1);
    EXPECT_EQ(e.source_w, 2);
    EXPECT_EQ(e.target_h, 1);
    EXPECT_EQ(s->bbox_left, 1);
    EXPECT_EQ(s->bbox_right, 2);
}

TEST(SpriteMasksTest, SetPreciseRebuildsOrDropsTheMasks) {
    auto s = SpriteOf({"#."});
    s->set_precise(false);
    EXPECT_FALSE(s->masks_built);
    s->set_precise(true);
    ASSERT_TRUE(s->masks_built);
    EXPECT_EQ(MaskRow(*s, 0, 0), "#.");
}

}  // namespace
