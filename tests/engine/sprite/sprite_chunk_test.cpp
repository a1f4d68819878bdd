// SPRT entries: packed by the packer and read back through the loader, and hand-made entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/texture_page.h"
#include "engine/runner/game_loader.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_table.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {

// Pixels set where the pattern has '#'.
Image ImageOf(const std::vector<std::string>& rows) {
    // Width comes from the first row, so a pattern needs at least one row, and rows of equal
    // length, or rgba would not hold width * height pixels.
    Image image;
    image.width = int32_t(rows[0].size());
    image.height = int32_t(rows.size());
    // Pixels go in row by row, four bytes each. The colour is the same everywhere and only alpha
    // tells solid (255) from empty (0).
    for (const std::string& row : rows)
        for (char c : row) image.rgba.insert(image.rgba.end(), {200, 10, 10, uint8_t(c == '#' ? 255 : 0)});
    return image;
}

class SpriteChunkTest : public ::testing::Test {
protected:
    // Runs a project through the packer and straight back through the loader. Ids and code indices
    // are assigned before PackGame writes them out, and the first pass runs before chunk_dispatch,
    // whose result is the one returned.
    bool Pack(const std::vector<SpriteResource>& sprites) {
        GameProject p;
        p.header.projectName = "SpriteTest";
        p.sprites = sprites;
        NumberPlacedIds(p);
        AssignCodeIndices(p);
        bytes_ = PackGame(p);
        chunk_first_pass(bytes_.data(), bytes_.size());
        return chunk_dispatch(bytes_.data(), bytes_.size());
    }
    // A member, not a local of Pack, because loaded sprites keep pointers into this buffer: their
    // page entries are not owned and their masks stay packed here until unpack_masks.
    std::vector<uint8_t> bytes_;
};

TEST_F(SpriteChunkTest, PackedSpritesReadBackWithTheirMasks) {
    SpriteResource ship;
    ship.name = "spr_ship";
    ship.width = 9;
    ship.height = 3;
    // Right and bottom are inclusive, so 8 is the last column of a 9 pixel wide frame. The box is
    // set by hand: row 1 of the first frame is solid at x = 0, yet the left edge must come back as
    // 1.
    ship.bboxLeft = 1, ship.bboxTop = 0, ship.bboxRight = 8, ship.bboxBottom = 2;
    ship.xOrigin = 4, ship.yOrigin = 1;
    ship.precise = true;
    ship.smooth = true;
    // The second frame's single pixel (0, 0) is empty in the first frame. That difference is what
    // shows below whether a mask belongs to one frame or to both.
    ship.frames = {ImageOf({".#######.", "#########", "........#"}),
                   ImageOf({"#........", ".........", "........."})};
    SpriteResource shared = ship;
    shared.name = "spr_shared";
    // Without precise the packer stores one mask for the whole sprite instead of one per frame,
    // hence the count of 1 expected further down.
    shared.precise = false;
    shared.bboxMode = 2;
    // Asserted, because the lines below dereference what Sprite_Get returns.
    ASSERT_TRUE(Pack({ship, shared}));
    ASSERT_EQ(Sprite_Count(), 2);

    CSprite* s = Sprite_Get(0);
    EXPECT_EQ(s->width, 9);
    EXPECT_EQ(s->height, 3);
    EXPECT_EQ(s->bbox_left, 1);
    EXPECT_EQ(s->bbox_top, 0);
    EXPECT_EQ(s->bbox_right, 8);
    EXPECT_EQ(s->bbox_bottom, 2);
    EXPECT_EQ(s->xorigin, 4);
    EXPECT_EQ(s->yorigin, 1);
    EXPECT_TRUE(s->precise);
    EXPECT_TRUE(s->smooth);
    EXPECT_TRUE(s->transparent);
    EXPECT_EQ(s->frame_count, 2);
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->page_entries.size(), 2u);
    EXPECT_FALSE(s->owns_page_entries);
    EXPECT_EQ(s->packed_mask_count, 2);
    // Loading only records where the packed masks are; they are expanded on the unpack_masks call
    // below.
    EXPECT_FALSE(s->masks_built);
    EXPECT_EQ(s->cull_radius, 6);  // far corner (9, 3) from (4, 1): sqrt(29) = 5.39

    s->unpack_masks();
    ASSERT_TRUE(s->masks_built);
    ASSERT_EQ(s->mask_count, 2);
    // Unpacked masks hold one element per pixel, row by row, so (8, 2) is element 2 * 9 + 8 = 26,
    // the last of 27. Packed rows are padded to whole bytes instead: 9 pixels take 2 bytes.
    const auto bit = [&](int m, int x, int y) { return int(s->masks[size_t(m)][size_t(y * 9 + x)]); };
    EXPECT_EQ(bit(0, 0, 0), 0);
    EXPECT_EQ(bit(0, 1, 0), 1);
    EXPECT_EQ(bit(0, 8, 1), 1);  // pixel 8: the 0x80 bit of the row's second byte
    EXPECT_EQ(bit(0, 8, 2), 1);
    EXPECT_EQ(bit(0, 7, 2), 0);
    EXPECT_EQ(bit(1, 0, 0), 1);
    EXPECT_EQ(bit(1, 1, 0), 0);

    // One mask of every frame's pixels serves each frame.
    CSprite* t = Sprite_Get(1);
    EXPECT_EQ(t->bbox_mode, 2);
    EXPECT_EQ(t->packed_mask_count, 1);
    t->unpack_masks();
    ASSERT_EQ(t->mask_count, 1);
    EXPECT_EQ(t->masks[0][0], 1);  // from frame 1
    EXPECT_EQ(t->masks[0][1], 1);  // from frame 0

    // Clearing forgets the game data's entries and masks without touching them.
    const std::vector<uint8_t> before = bytes_;
    // The snapshot above is taken after both unpack_masks calls, so the comparison at the end
    // covers clear() alone.
    s->clear();
    EXPECT_EQ(s->frame_count, 0);
    EXPECT_TRUE(s->page_entries.empty());
    EXPECT_EQ(s->packed_masks, nullptr);
    EXPECT_FALSE(s->masks_built);
    EXPECT_EQ(bytes_, before);
}

// Builds an entry by words; offsets count from the start of `data`.
struct Entry {
    std::vector<uint8_t> data;
    void Word(int32_t value) {
        // The old size is kept before resize, which may move the buffer; the address is taken
        // afterwards.
        const size_t at = data.size();
        data.resize(at + 4);
        std::memcpy(&data[at], &value, 4);
    }
    // Writes the 15 words (60 bytes) that start an entry. The box words are 1, 2, 3, 4 in the
    // order left, right, bottom, top, all different so that a swapped pair shows up. The frame
    // count comes last, and -1 there selects the extended layout.
    void Header(int32_t width, int32_t height, int32_t xorigin, int32_t yorigin, int32_t frames) {
        for (int32_t w : {0, width, height, 1, 2, 3, 4, 1, 0, 1, 0, 1, xorigin, yorigin, frames}) Word(w);
    }
};

TEST(SpriteEntryTest, ClassicEntryWithOneMaskForThreeFrames) {
    Entry e;
    e.Header(9, 2, 0, 0, 3);
    // A zero offset gives a null page entry, but the frame still counts.
    for (int i = 0; i < 3; ++i) e.Word(0);  // no page entries
    e.Word(1);
    // Two rows of two bytes. In row 0 the first 0x80 is pixel 0 and the second is pixel 8; row 1
    // is empty.
    e.data.insert(e.data.end(), {0x80, 0x80, 0x00, 0x00});  // pixels (0, 0) and (8, 0)
    CSprite sprite;
    // Both pointers are the start of the data because the entry lies at offset 0. The vector must
    // not grow from here on, since the packed masks are read from it later.
    ASSERT_TRUE(sprite.load_from_chunk(e.data.data(), e.data.data()));
    EXPECT_EQ(sprite.bbox_left, 1);
    EXPECT_EQ(sprite.bbox_right, 2);
    EXPECT_EQ(sprite.bbox_bottom, 3);
    EXPECT_EQ(sprite.bbox_top, 4);
    ASSERT_EQ(sprite.page_entries.size(), 3u);
    EXPECT_EQ(sprite.page_entries[2], nullptr);
    sprite.unpack_masks();
    ASSERT_EQ(sprite.mask_count, 1);
    // Frames 5 and -1 both read mask 0.
    for (int frame : {0, 2, 5, -1}) {
        // The placement carries its own box, here the whole 9 x 2 frame, so the odd box from the
        // header does not decide the result.
        EXPECT_TRUE(sprite.collide_point({frame, {0, 0, 8, 1}, 0, 0, 1, 1, 0}, 8, 0)) << frame;
        EXPECT_FALSE(sprite.collide_point({frame, {0, 0, 8, 1}, 0, 0, 1, 1, 0}, 7, 0)) << frame;
    }
}

TEST(SpriteEntryTest, ExtendedBitmapEntryOutsideTheLayerModelHasNoFrames) {
    Entry e;
    e.Header(4, 4, 0, 0, -1);
    e.Word(1);  // version
    e.Word(0);  // kind: bitmap
    e.Word(0);  // mask count
    CSprite sprite;
    // The return value is left unchecked; what matters is that the -1 marker does not survive as a
    // frame count.
    sprite.load_from_chunk(e.data.data(), e.data.data());
    EXPECT_EQ(sprite.frame_count, 0);
    EXPECT_EQ(sprite.kind, 0);
    EXPECT_EQ(sprite.packed_mask_count, 0);
}

TEST(SpriteEntryTest, CullRadiusRoundsUpTheFarthestCorner) {
    // The radius is the distance from the origin to the farthest corner, rounded up. With origin
    // (-10, 0) the corner (10, 10) is 20 and 10 away: sqrt(500) = 22.36 gives 23. The 12 x 16 case
    // is exactly 10 and must stay 10. In the last case the squares sum to 2e10, more than 32 bits
    // hold.
    struct Case {
        int w, h, x, y, radius;
    } cases[] = {{48, 48, 24, 24, 34},
                 {12, 16, 6, 8, 10},
                 {10, 10, -10, 0, 23},
                 {1, 1, 0, 0, 2},
                 {100000, 100000, 0, 0, 141422}};
    for (const Case& c : cases)
        EXPECT_EQ(sprite_cull_radius(c.w, c.h, c.x, c.y), c.radius) << c.w << "x" << c.h;
}

TEST(SpriteEntryTest, TextureHandlesAndRegionsOfPageEntryFrames) {
    Entry e;
    e.Header(8, 8, 0, 0, 4);
    // 60 header bytes + 16 + 4 = 80, so the entries start at 80, 102, 124 and 146. The step of 22
    // must equal sizeof(TexturePageEntry), which is what gets appended below.
    const size_t entries_at = e.data.size() + 4 * 4 + 4;  // after the offsets and the mask count
    for (int i = 0; i < 4; ++i) e.Word(int32_t(entries_at + 22 * size_t(i)));
    e.Word(0);
    for (int i = 0; i < 4; ++i) {
        const TexturePageEntry entry{0, 0, 3, 4, int16_t(i), 2, 3, 4, 8, 8, 0};
        const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
        e.data.insert(e.data.end(), bytes, bytes + sizeof entry);
    }
    CSprite sprite;
    sprite.load_from_chunk(e.data.data(), e.data.data());
    ASSERT_EQ(sprite.frame_count, 4);
    EXPECT_TRUE(sprite.has_shared_page_entries());
    // Frame -1 wraps round to the last of the four frames, and the handle is the address of its
    // page entry.
    EXPECT_EQ(sprite.get_texture_handle(-1), reinterpret_cast<intptr_t>(sprite.page_entries[3]));
    EXPECT_GT(sprite.get_texture_handle(0), 16384);
    // Right and bottom are exclusive here: left 1 + width 3 = 4 and top 2 + height 4 = 6.
    const SpriteBox region = sprite.frame_region(1);
    EXPECT_EQ(region.left, 1);
    EXPECT_EQ(region.top, 2);
    EXPECT_EQ(region.right, 4);
    EXPECT_EQ(region.bottom, 6);
    EXPECT_EQ(sprite.frame_region(4).right, 0);  // no wrapping
    // The page entries are still there; the changed kind alone makes the handle -1.
    sprite.kind = 1;
    EXPECT_EQ(sprite.get_texture_handle(0), -1);
}

}  // namespace
