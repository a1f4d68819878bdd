/*
 * Checks the path of an image from file bytes or raw pixels into TBitmap, and from there into
 * CBitmap32, where the effects work on 32-bit pixels. Small files are built in memory and images
 * are a few pixels wide, so each expected value can be worked out by hand. Script-style colours
 * passed to CBitmap32 have red in the low byte, while its stored pixels are 0xAARRGGBB; many
 * expected values look swapped for that reason. Refused input shows up as a missing block, a null
 * frame or is_valid() being false.
 */
#include "engine/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/bitmap32.h"
#include "engine/graphics/bitmap_loader.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A bottom-up Windows bitmap file; `rows` are given bottom row first, each already padded.
Bytes bmp_file(int width, int height, int bits, const Bytes& palette, const Bytes& rows) {
    // The two headers take 14 + 40 = 54 bytes and the colour table follows, so pixels start at 54
    // without a table and at 54 + 1024 = 1078 with 256 entries.
    const uint32_t offset = 54 + uint32_t(palette.size());
    Bytes file(offset, 0);
    file[0] = 'B', file[1] = 'M';
    // Writes the low byte first, as the format requires, and byte by byte, so fields at offsets
    // such as 2 and 10 raise no alignment question.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, offset + uint32_t(rows.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A positive height is what marks the rows as stored bottom first.
    put32(22, uint32_t(height));
    file[26] = 1;
    file[28] = uint8_t(bits);
    std::copy(palette.begin(), palette.end(), file.begin() + 54);
    file.insert(file.end(), rows.begin(), rows.end());
    return file;
}

// Rows lie without gaps, so (2, 1) in a bitmap of width 4 is index 1 * 4 + 2 = 6. Coordinates are
// not checked.
uint32_t pixel_at(const CBitmap32& b, int x, int y) {
    return b.get_pixels().second[y * b.get_width() + x];
}
void set_pixel(CBitmap32& b, int x, int y, uint32_t v) {
    b.get_pixels().second[y * b.get_width() + x] = v;
}
}  // namespace

TEST(BitmapFormat, CodesAndStrides) {
    // Depths without a code of their own, here 0 and 64, fall back to 7, the code for 32 bits.
    const int bits[] = {1, 4, 8, 15, 16, 24, 32, 0, 64};
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 7, 7};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(bitmap_format_from_bits(bits[i]), codes[i]) << bits[i];
    TBitmap bitmap;
    EXPECT_EQ(bitmap.get_format(), 7);
    bitmap.set_width(10);
    bitmap.set_height(2);
    int stride = -1;
    uint8_t* row1 = nullptr;
    // Strides of bitmaps made in memory are rounded up to whole bytes but not to four: 10 pixels
    // at 1 bit need 2 bytes, and at 24 bits 30 bytes.
    for (const auto& [format, expected] : {std::pair{1, 1}, {2, 5}, {3, 10}, {5, 20}, {6, 30}, {7, 40}}) {
        bitmap.set_format(format);
        TBitmap fresh;
        fresh.set_width(10);
        fresh.set_height(2);
        fresh.set_format(format);
        // Asking for row 1 still returns the address of row 0; the address of row 1 comes back
        // through the second argument.
        uint8_t* row0 = fresh.lock(1, &row1, &stride);
        ASSERT_NE(row0, nullptr);
        EXPECT_EQ(stride, expected) << format;
        EXPECT_EQ(row1, row0 + expected);
    }
}

TEST(TBitmapLoad, TwentyFourBitFileIsPaddedAndFlipped) {
    // Width 3: 9 bytes of pixels, padded to 12. Bottom row (file first) blue, top row red.
    Bytes rows = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    TBitmap bitmap;
    const Bytes file = bmp_file(3, 2, 24, {}, rows);
    bitmap.load(file.data(), file.size());
    ASSERT_TRUE(bitmap.has_block());
    EXPECT_EQ(bitmap.get_format(), 6);
    int stride = 0;
    uint8_t* top = bitmap.lock(0, nullptr, &stride);
    ASSERT_NE(top, nullptr);
    // A loaded block keeps the file's row padding, unlike one made in memory, where 3 pixels would
    // take 9 bytes. Code that walks rows must use the stride.
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(top[2], 255);       // top row red (B, G, R)
    EXPECT_EQ(top[12 + 0], 255);  // bottom row blue
    const CBitmap32 converted(&bitmap, false, false);
    ASSERT_TRUE(converted.is_valid());
    // The file holds no alpha, so the conversion fills in 255.
    EXPECT_EQ(pixel_at(converted, 2, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel_at(converted, 0, 1), 0xFF0000FFu);
}

TEST(TBitmapLoad, EightBitFileExpandsThroughItsColourTable) {
    Bytes palette(256 * 4, 0);
    // Table entries are four bytes in the order B, G, R, unused, so the green of entry 1 is byte 5
    // and the red of entry 2 is byte 10.
    palette[4 * 1 + 1] = 200;               // entry 1: green
    palette[4 * 2 + 2] = 100;               // entry 2: red
    Bytes rows = {1, 2, 0, 0, 2, 1, 0, 0};  // width 2, rows padded to 4; bottom row first
    const Bytes file = bmp_file(2, 2, 8, palette, rows);
    TBitmap bitmap;
    bitmap.load(file.data(), file.size());
    ASSERT_TRUE(bitmap.has_block());
    EXPECT_EQ(bitmap.get_format(), 7);
    int stride = 0;
    const uint8_t* p = bitmap.lock(0, nullptr, &stride);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(stride, 8);
    // The top row is the second one in the file, indices 2 and 1, so red 100 comes before green
    // 200. Alpha is 255 although the table's fourth bytes are 0.
    const Bytes expected = {0, 0, 100, 255, 0, 200, 0, 255, 0, 200, 0, 255, 0, 0, 100, 255};
    EXPECT_EQ(Bytes(p, p + 16), expected);
}

TEST(TBitmapLoad, NonBitmapDataLeavesItEmpty) {
    TBitmap bitmap;
    const Bytes junk = {'P', 'K', 1, 2};
    bitmap.load(junk.data(), junk.size());
    EXPECT_FALSE(bitmap.has_block());
    bitmap.load(junk.data(), 0);
    EXPECT_FALSE(bitmap.has_block());
}

TEST(TBitmapAssign, CopiesMemoryAndFileBlocks) {
    TBitmap memory;
    memory.set_width(2);
    memory.set_height(1);
    memory.set_format(7);
    // Nothing was loaded: with size and format set, lock alone provides a writable block.
    memory.lock(0, nullptr, nullptr)[5] = 77;
    TBitmap copy;
    copy.assign(memory);
    ASSERT_TRUE(copy.has_block());
    EXPECT_EQ(copy.get_width(), 2);
    uint8_t* p = copy.lock(0, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[5], 77);
    // Writing to the copy must leave the source at 77, which proves that the two do not share a
    // block.
    p[5] = 1;
    EXPECT_EQ(memory.lock(0, nullptr, nullptr)[5], 77);

    const Bytes file = bmp_file(1, 1, 24, {}, {9, 8, 7, 0});
    TBitmap loaded;
    loaded.load(file.data(), file.size());
    // The target already holds a 32-bit block, so this also checks that assigning replaces the old
    // contents and format.
    copy.assign(loaded);
    EXPECT_EQ(copy.get_format(), 6);
    EXPECT_EQ(copy.lock(0, nullptr, nullptr)[2], 7);
}

TEST(BitmapLoader, HandsOutIndependentFrames) {
    const uint32_t pixels[] = {0x11223344, 0x55667788};
    const BitmapLoader loader(pixels, 2, 1);
    EXPECT_FALSE(loader.has_frames());
    EXPECT_EQ(loader.get_frame_count(), 1);
    EXPECT_EQ(loader.get_frame(1), nullptr);
    EXPECT_EQ(loader.get_frame(-1), nullptr);
    // Each call makes a new bitmap that the caller owns, hence the unique_ptrs and the differing
    // addresses below.
    std::unique_ptr<TBitmap> a(loader.get_frame(0)), b(loader.get_frame(0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->get_format(), 7);
    EXPECT_EQ(a->get_width(), 2);
    EXPECT_EQ(a->get_height(), 1);
    uint8_t* pa = a->lock(0, nullptr, nullptr);
    uint8_t* pb = b->lock(0, nullptr, nullptr);
    ASSERT_NE(pa, pb);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(pa)[1], 0x55667788u);
    pa[0] = 0;
    // The low byte of 0x11223344 comes first in memory, and the write through the other frame has
    // not reached it.
    EXPECT_EQ(pb[0], 0x44);
    // The last argument decides about alpha: 1 keeps the stored 0x55, 0 forces it to 255.
    const CBitmap32 keep(a.get(), false, false, 1);
    EXPECT_EQ(pixel_at(keep, 1, 0), 0x55667788u);
    const CBitmap32 opaque(b.get(), false, false, 0);
    EXPECT_EQ(pixel_at(opaque, 1, 0), 0xFF667788u);

    // The size asks for 10,000,000,000 pixels while the array holds two, so the loader has to
    // refuse before it copies anything.
    const BitmapLoader refused(pixels, 100000, 100000);
    EXPECT_EQ(refused.get_frame_count(), 0);
    EXPECT_EQ(refused.get_frame(0), nullptr);
}

TEST(CBitmap32, FillMakesOpaqueColourAndMinimumSize) {
    // Sides below 1 are raised to 1. The colour 0x332211 has red 0x11 in its low byte, which gives
    // the pixel 0xFF112233.
    const CBitmap32 fill(0, -5, 0x332211);
    ASSERT_TRUE(fill.is_valid());
    EXPECT_EQ(fill.get_width(), 1);
    EXPECT_EQ(fill.get_height(), 1);
    EXPECT_EQ(pixel_at(fill, 0, 0), 0xFF112233u);
    EXPECT_EQ(fill.get_pixels().first, 4u);
    EXPECT_FALSE(CBitmap32(100000, 100000, 0).is_valid());
}

TEST(CBitmap32, RectangleMustLieInside) {
    const CBitmap32 source(24, 16, 0xFF);
    // 10 + 20 = 30 passes the width of 24, while 4 + 20 = 24 below just fits. A part that sticks
    // out is refused, not clipped.
    EXPECT_FALSE(CBitmap32(source, 10, 0, 20, 16).is_valid());
    EXPECT_TRUE(CBitmap32(source, 4, 0, 20, 16).is_valid());
    EXPECT_FALSE(CBitmap32(source, -1, 0, 4, 4).is_valid());
    EXPECT_FALSE(CBitmap32(source, 0, 0, 0, 4).is_valid());
    EXPECT_FALSE(CBitmap32(CBitmap32(), 0, 0, 1, 1).is_valid());
}

TEST(CBitmap32, RemoveBackgroundBleedsAndSoftens) {
    // 4 × 3: background colour 0x000010 (bottom-left) also inside at (1, 1).
    CBitmap32 b(4, 3, 0x100000);
    for (int x = 0; x < 4; ++x) set_pixel(b, x, 0, 0xFFAA0000);
    set_pixel(b, 2, 1, 0xFF00BB00);
    set_pixel(b, 3, 1, 0xFF0000CC);
    set_pixel(b, 0, 1, 0xFF123456);
    // The key is the bottom-left pixel, 0xFF000010 here. Matching pixels lose their alpha and
    // borrow the colour of an opaque neighbour, so filtering across the edge mixes in a nearby
    // colour instead of the key.
    b.remove_background();
    // (1, 1) became transparent and took its left neighbour's colour although the right is opaque.
    EXPECT_EQ(pixel_at(b, 1, 1), 0x00123456u);
    // Bottom row: (0, 2) takes the colour above it; colour spreads one pixel only.
    EXPECT_EQ(pixel_at(b, 0, 2), 0x00123456u);
    EXPECT_EQ(pixel_at(b, 2, 2), 0x0000BB00u);
    EXPECT_EQ(pixel_at(b, 3, 2), 0x000000CCu);
    EXPECT_EQ(pixel_at(b, 1, 2), 0x00000010u);  // its neighbours were transparent when visited
    // Each transparent neighbour, diagonals included, takes 32 off an opaque pixel's alpha.
    b.soften_edges();
    // (3, 1) touches (2, 2), (3, 2): two transparent pixels.
    EXPECT_EQ(pixel_at(b, 3, 1) >> 24, 255u - 64);
    // (2, 1) touches (1, 1), (1, 2), (2, 2), (3, 2): four.
    EXPECT_EQ(pixel_at(b, 2, 1) >> 24, 255u - 128);
}

TEST(CBitmap32, SoftenedPixelNextToThreeTransparentOnes) {
    // 2 × 2 with the bottom-left key making three pixels transparent.
    CBitmap32 b(2, 2, 0x0000FF);
    set_pixel(b, 1, 0, 0xFF00FF00);
    b.remove_background();
    b.soften_edges();
    // Three transparent neighbours: 255 - 3 * 32 = 159.
    EXPECT_EQ(pixel_at(b, 1, 0) >> 24, 159u);
}

TEST(CBitmap32, ConversionFromTBitmapRunsRemoveBackgroundThenSmooth) {
    const uint32_t pixels[] = {0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    const BitmapLoader loader(pixels, 2, 2);
    std::unique_ptr<TBitmap> frame(loader.get_frame(0));
    // Smoothing alone changes nothing, since no pixel is transparent yet. With both flags the blue
    // key is cleared first and the green pixel drops to 159; in the reverse order it would stay at
    // 255.
    const CBitmap32 smooth_only(frame.get(), false, true);
    EXPECT_EQ(pixel_at(smooth_only, 0, 0), 0xFF00FF00u);
    const CBitmap32 both(frame.get(), true, true);
    EXPECT_EQ(pixel_at(both, 0, 0) >> 24, 159u);
    TBitmap wrong;
    wrong.set_width(2);
    wrong.set_height(2);
    wrong.set_format(3);
    EXPECT_FALSE(CBitmap32(&wrong, false, false).is_valid());
    EXPECT_FALSE(CBitmap32(nullptr, false, false).is_valid());
}

TEST(CBitmap32, ResizeKeepsNearestColumns) {
    CBitmap32 b(4, 2, 0);
    // The low digit of each pixel is its column and the next digit its row, so a result tells
    // where it came from: 0xFF000012 is column 2 of row 1.
    for (int x = 0; x < 4; ++x) set_pixel(b, x, 0, 0xFF000000u + x), set_pixel(b, x, 1, 0xFF000010u + x);
    CBitmap32 same(b);
    same.resize(4, 2);
    EXPECT_EQ(pixel_at(same, 3, 1), 0xFF000013u);
    b.resize(2, 2);
    EXPECT_EQ(b.get_width(), 2);
    EXPECT_EQ(pixel_at(b, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixel_at(b, 1, 0), 0xFF000002u);
    EXPECT_EQ(pixel_at(b, 1, 1), 0xFF000012u);
    b.resize(0, 3);  // refused
    EXPECT_EQ(b.get_width(), 2);
}

TEST(CBitmap32, OpaqueBounds) {
    CBitmap32 b(8, 8, 0);
    // The colour constructor makes opaque pixels, so a clear bitmap has to be zeroed by hand.
    for (int i = 0; i < 64; ++i) b.get_pixels().second[i] = 0;
    BitmapBounds bounds = b.opaque_bounds();
    // With nothing opaque the box is inside out, left 7 beyond right 0, which tells it apart from
    // a real one-pixel box.
    EXPECT_EQ((std::vector<int>{bounds.left, bounds.top, bounds.right, bounds.bottom}),
              (std::vector<int>{7, 7, 0, 0}));
    // An alpha of 1 already counts as opaque, and the right and bottom edges are inclusive.
    set_pixel(b, 2, 5, 0x01000000);
    set_pixel(b, 6, 3, 0xFF000000);
    bounds = b.opaque_bounds();
    EXPECT_EQ((std::vector<int>{bounds.left, bounds.top, bounds.right, bounds.bottom}),
              (std::vector<int>{2, 3, 6, 5}));
    bounds = CBitmap32().opaque_bounds();
    EXPECT_EQ((std::vector<int>{bounds.left, bounds.top, bounds.right, bounds.bottom}),
              (std::vector<int>{0, 0, 0, 0}));
}

TEST(CBitmap32, SetAlphaFromTakesTheSmallerGreyLevel) {
    CBitmap32 b(3, 1, 0x123456);
    CBitmap32 mask(2, 2, 0x0000FF);  // grey (255 + 0 + 0) / 3 = 85
    set_pixel(mask, 1, 0, 0xFFFFFFFF);
    // Only alpha changes: the first pixel gets min(255, 85) = 85 = 0x55, and the second meets
    // white and stays at 255.
    b.set_alpha_from(&mask);
    EXPECT_EQ(pixel_at(b, 0, 0), 0x55563412u);
    EXPECT_EQ(pixel_at(b, 1, 0), 0xFF563412u);
    EXPECT_EQ(pixel_at(b, 2, 0), 0xFF563412u);  // outside the other's width
    b.set_alpha_from(nullptr);
    EXPECT_EQ(pixel_at(b, 0, 0), 0x55563412u);
}

TEST(CBitmap32, Gradients) {
    // Kind 0, width 4: t = 0, 0.25, 0.5, 0.75; the last column is not colour 2.
    const CBitmap32 horizontal(4, 1, 0x000000, 0x0000C8, 0);
    // Colour 2 has red 0xC8 = 200, and t is x / width, so x = 3 gives 200 * 0.75 = 150.
    const uint32_t reds[] = {0, 50, 100, 150};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(horizontal, x, 0), 0xFF000000u | reds[x] << 16) << x;
    const CBitmap32 vertical(1, 2, 0xFF0000, 0x000000, 1);
    EXPECT_EQ(pixel_at(vertical, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel_at(vertical, 0, 1), 0xFF000080u);  // 255 / 2 = 127.5 rounds up
    // An unknown kind gives opaque black, whatever the two colours are.
    const CBitmap32 other(3, 3, 0xFFFFFF, 0xFFFFFF, 9);
    EXPECT_EQ(pixel_at(other, 1, 1), 0xFF000000u);
    const CBitmap32 empty(0, 3, 0xFFFFFF, 0xFFFFFF, 0);
    EXPECT_EQ(pixel_at(empty, 0, 0), 0xFF000000u);
    // Rectangle: edges colour 1, centre towards colour 2.
    const CBitmap32 rectangle(5, 5, 0x000000, 0x0000FF, 2);
    EXPECT_EQ(pixel_at(rectangle, 0, 2), 0xFF000000u);
    EXPECT_EQ(pixel_at(rectangle, 2, 2), 0xFFCC0000u);  // t = 2 / 2.5
    // Ellipse: corners keep colour 1, the centre is the innermost ring's colour.
    const CBitmap32 ellipse(4, 4, 0x000000, 0x0000FF, 3);
    EXPECT_EQ(pixel_at(ellipse, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixel_at(ellipse, 2, 2), 0xFF800000u);  // i = 1: t = 0.5
    const CBitmap32 double_h(4, 1, 0x000000, 0x0000FF, 4);
    // The gradient mirrors about the middle: with a half width of 2, x = 1 has t = 0.5, and 127.5
    // rounds up to 0x80.
    EXPECT_EQ(pixel_at(double_h, 1, 0), pixel_at(double_h, 2, 0));
    EXPECT_EQ(pixel_at(double_h, 1, 0), 0xFF800000u);
}

TEST(CBitmap32, ToTBitmapWritesRgbaBytes) {
    CBitmap32 b(1, 1, 0);
    set_pixel(b, 0, 0, 0x80112233);
    std::unique_ptr<TBitmap> t(b.to_tbitmap());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->get_format(), 7);
    const uint8_t* p = t->lock(0, nullptr, nullptr);
    // Red comes first here, whereas blocks loaded from a file hold blue first, though both report
    // format 7 at 32 bits.
    EXPECT_EQ(Bytes(p, p + 4), (Bytes{0x11, 0x22, 0x33, 0x80}));
    EXPECT_EQ(CBitmap32().to_tbitmap(), nullptr);
}
