/*
 * Round-trips tiny images made by the fixture's JPEG and GIF writers through the engine's decoders
 * and compares the pixels as 0xAARRGGBB. decode_jpeg and decode_gif put the returned block and its
 * size into a Decoded, which owns the block, and the tests check that pointer before they read a
 * pixel. JPEG colours are compared within a tolerance, GIF colours exactly. A null block means
 * refusal, and image_decode_error() then holds the reason.
 */
#include "engine/graphics/image_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/base/memory_manager.h"
#include "tests/engine/graphics/image_encode_fixture.h"

namespace {
namespace image_decode_test {
using namespace image_fixture;

namespace {
// The decoders' blocks go back through MemFree rather than delete, so the deleter is part of the
// pointer's type. Assigning a new result to an existing Decoded frees the block it held.
struct Decoded {
    std::unique_ptr<uint32_t, decltype(&MemFree)> pixels{nullptr, &MemFree};
    int width = 0, height = 0;
    // Rows are stored top first without padding, so (3, 1) at width 4 is element 7. Nothing is
    // range-checked, and pixels must not be null.
    uint32_t at(int x, int y) const { return pixels.get()[y * width + x]; }
};

Decoded decode_jpeg(const Bytes& data) {
    Decoded d;
    d.pixels.reset(jpeg_read_from_memory(data.data(), data.size(), &d.width, &d.height));
    return d;
}

Decoded decode_gif(const Bytes& data) {
    Decoded d;
    d.pixels.reset(gif_read_from_memory(data.data(), data.size(), &d.width, &d.height));
    return d;
}

// Shift 24 selects alpha, 16 red, 8 green and 0 blue.
int channel(uint32_t pixel, int shift) {
    return int(pixel >> shift & 0xFF);
}

// Compares a pixel with 0xAARRGGBB allowing a small per-channel error (lossy JPEG).
void expect_near(uint32_t pixel, uint32_t expected, int tolerance, const char* where) {
    // The loop reaches shift 24, so alpha is compared as well as the colours.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(channel(pixel, shift), channel(expected, shift), tolerance)
            << where << std::hex << " pixel 0x" << pixel << " expected 0x" << expected;
}

// Four entries, so indices 0 to 3 are valid. Entry 0 has three different values, 0x0A141E as a
// pixel, so swapped channels would show.
const std::vector<GifColorType> kPalette = {{10, 20, 30}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
}  // namespace

TEST(JpegDecode, RgbImageGivesOpaqueEnginePixels) {
    // 16 × 8: left half red, right half blue.
    Bytes rgb;
    // The colours meet at x = 8. The pixels checked, at x = 2 and x = 13, keep clear of that edge,
    // where JPEG's reduced colour resolution may mix both sides.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), {uint8_t(x < 8 ? 250 : 0), 0, uint8_t(x < 8 ? 0 : 250)});
    const Decoded d = decode_jpeg(write_jpeg(16, 8, 3, rgb));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 8);
    expect_near(d.at(2, 3), 0xFFFA0000, 6, "red half");
    expect_near(d.at(13, 5), 0xFF0000FA, 6, "blue half");
    EXPECT_STREQ(image_decode_error(), "");
}

TEST(JpegDecode, GreyscaleGivesEqualChannels) {
    Bytes grey;
    // The first 32 of 64 values fill the top four rows with 40 and the rest get 200, so (1, 1) and
    // (6, 6) sample one half each.
    for (int i = 0; i < 8 * 8; ++i) grey.push_back(uint8_t(i < 32 ? 40 : 200));
    const Decoded d = decode_jpeg(write_jpeg(8, 8, 1, grey));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{6, 6}}) {
        const uint32_t p = d.at(x, y);
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_EQ(channel(p, 16), channel(p, 8));
        EXPECT_EQ(channel(p, 8), channel(p, 0));
    }
    EXPECT_NEAR(channel(d.at(1, 1), 0), 40, 4);
    EXPECT_NEAR(channel(d.at(6, 6), 0), 200, 4);
}

TEST(JpegDecode, FourthComponentBecomesAlpha) {
    Bytes cmyk;
    for (int i = 0; i < 8 * 8; ++i) cmyk.insert(cmyk.end(), {200, 100, 50, 128});
    const Decoded d = decode_jpeg(write_jpeg(8, 8, 4, cmyk));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    // 200, 100, 50 and 128 are 0xC8, 0x64, 0x32 and 0x80: the first three components land in red,
    // green and blue without any ink conversion, the fourth in alpha.
    expect_near(d.at(4, 4), 0x80C86432, 3, "cmyk");
}

TEST(GifDecode, ColourMapAndTransparencyFromControlBlock) {
    // The second row mirrors the first, so index 0 sits at both (0, 0) and (3, 1) and transparency
    // is checked in each row.
    GifImage image{0, 0, 4, 2, false, {}, {0, 1, 2, 3, 3, 2, 1, 0}};
    // Transparency bit set, index 0.
    Decoded d = decode_gif(write_gif(4, 2, kPalette, {image}, 1, 0));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.at(0, 0), 0x000A141Eu);  // index 0 keeps its colour, alpha 0
    EXPECT_EQ(d.at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(d.at(2, 0), 0xFF00FF00u);
    EXPECT_EQ(d.at(3, 0), 0xFF0000FFu);
    EXPECT_EQ(d.at(3, 1), 0x000A141Eu);
    // Transparency bit clear: every pixel opaque.
    d = decode_gif(write_gif(4, 2, kPalette, {image}, 0, 0));
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.at(0, 0), 0xFF0A141Eu);
    // No control block at all.
    d = decode_gif(write_gif(4, 2, kPalette, {image}));
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.at(3, 1), 0xFF0A141Eu);
}

TEST(GifDecode, InterlacedRowsLandInPlace) {
    GifImage image{0, 0, 1, 9, true, {}, {}};
    // The index follows the final row, while the file stores the rows as 0, 8, 4, 2, 6, 1, 3, 5,
    // 7. A decoder that kept file order would show row 8's index 0 at row 1, where 1 is expected.
    for (int y = 0; y < 9; ++y) image.indices.push_back(uint8_t(y % 4));
    const Decoded d = decode_gif(write_gif(1, 9, kPalette, {image}));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    for (int y = 0; y < 9; ++y) {
        const GifColorType& c = kPalette[y % 4];
        EXPECT_EQ(d.at(0, y), 0xFF000000u | c.Red << 16 | c.Green << 8 | c.Blue) << "row " << y;
    }
}

TEST(GifDecode, FirstFrameOnlySmallerImageAndLocalMap) {
    // A 2 × 1 first image at (1, 1) of a 4 × 3 screen with its own colour map; a second frame.
    GifImage first{1, 1, 2, 1, false, {{1, 2, 3}, {4, 5, 6}}, {0, 1}};
    // (The second frame carries a local map too: giflib's writer leaks a local map followed by none.)
    GifImage second{0, 0, 4, 3, false, kPalette, Bytes(12, 1)};
    const Decoded d = decode_gif(write_gif(4, 3, kPalette, {first, second}));
    ASSERT_NE(d.pixels, nullptr) << image_decode_error();
    // The result has the screen's size, with the first image placed by its left and top. The
    // second frame would paint the whole screen red, so the zero pixels checked below also show
    // that it was not drawn.
    EXPECT_EQ(d.at(1, 1), 0xFF010203u);
    EXPECT_EQ(d.at(2, 1), 0xFF040506u);
    // Outside the first image the canvas stays transparent black.
    EXPECT_EQ(d.at(0, 0), 0u);
    EXPECT_EQ(d.at(3, 2), 0u);
}

TEST(GifDecode, ImageWithoutAnyColourMapIsRefused) {
    // With the global map empty too, the indices have no colours to refer to.
    GifImage image{0, 0, 2, 1, false, {}, {0, 1}};
    const Decoded d = decode_gif(write_gif(2, 1, {}, {image}));
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_STRNE(image_decode_error(), "");
}

}  // namespace image_decode_test
}  // namespace
