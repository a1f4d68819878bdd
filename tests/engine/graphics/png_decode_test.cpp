/*
 * Encodes small PNG images in memory, decodes them and compares the pixels with hand-worked values
 * or with a second decoding path. One path returns a pointer to an image the decoder holds, and
 * until png_read_cleanup is called later reads return that same image, so a cleanup has to stand
 * between reads of different data. The other path, png_read_into, writes into the caller's block
 * and holds nothing. Pixels come out as 32-bit values with alpha in the top byte, then red, green
 * and blue.
 */
#include "engine/graphics/png_decode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_global_scale.h"
#include "tests/engine/graphics/image_encode_fixture.h"

namespace {
namespace png_decode_test {
using namespace image_fixture;

namespace {
class PngDecode : public ::testing::Test {
protected:
    // The held image and the texture scale are shared by the whole program. Without this reset the
    // next test would get the old image back or decode at half size.
    void TearDown() override {
        png_read_cleanup();
        g_graphics.texture_global_scale = 1;
    }
    const uint32_t* read(const Bytes& data, bool scaled = false) {
        return png_read_from_memory(data.data(), data.size(), &width, &height, scaled);
    }
    int width = 0, height = 0;
};

TEST_F(PngDecode, RgbaImageComesInEngineOrder) {
    const Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4};
    // The encoded bytes are a temporary, gone after this statement, so the pixels must not depend
    // on them. In the result, R, G, B, A of 1, 2, 3, 4 becomes 0x04010203, and the blue pixel with
    // alpha 0 keeps its colour.
    const uint32_t* p = read(write_png(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[1], 0x8000FF00u);
    EXPECT_EQ(p[2], 0x000000FFu);
    EXPECT_EQ(p[3], 0x04010203u);
}

TEST_F(PngDecode, RgbGreyAndPaletteImagesBecomeBgra) {
    // Images without alpha come out opaque, and grey is repeated in the three colours: 200 becomes
    // 0xFFC8C8C8.
    const uint32_t* p = read(write_png(2, 1, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}, 3));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF0A141Eu);
    EXPECT_EQ(p[1], 0xFF28323Cu);
    png_read_cleanup();

    p = read(write_png(2, 1, PNG_COLOR_TYPE_GRAY, {7, 200}, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF070707u);
    EXPECT_EQ(p[1], 0xFFC8C8C8u);
    png_read_cleanup();

    const std::vector<png_color> palette = {{1, 2, 3}, {4, 5, 6}};
    // The transparency list is shorter than the palette: entry 0 gets alpha 0, and entry 1, which
    // has none listed, is opaque.
    p = read(write_png(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, 1, palette, {0}));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0x00010203u);  // transparent entry
    EXPECT_EQ(p[1], 0xFF040506u);
}

TEST_F(PngDecode, HeldImageIsReturnedUntilCleanup) {
    const Bytes first = write_png(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}, 3);
    const Bytes second = write_png(2, 1, PNG_COLOR_TYPE_RGB, {9, 9, 9, 9, 9, 9}, 3);
    const uint32_t* p = read(first);
    ASSERT_NE(p, nullptr);
    // The new data is ignored while an image is held: the old pointer comes back, and the size
    // still describes the first image.
    EXPECT_EQ(read(second), p);
    EXPECT_EQ(width, 1);
    png_read_cleanup();
    ASSERT_NE(read(second), nullptr);
    EXPECT_EQ(width, 2);
}

TEST_F(PngDecode, ScaledReadHalvesByTheTextureGlobalScale) {
    // 4 × 2; with scale 2 each output pixel averages a 2 × 2 block.
    const Bytes rgba = {0, 0, 0, 0, 4, 8, 12, 16, 100, 100, 100, 100, 0, 0, 0, 0,
                        0, 0, 0, 0, 4, 8, 12, 16, 100, 100, 100, 100, 0, 0, 0, 0};
    // In the left block, red is (0 + 4 + 0 + 4) / 4 = 2, and likewise green 4, blue 6 and alpha 8.
    // The right block averages 100 and 0 to 50, which is 0x32 in each byte.
    const Bytes png = write_png(4, 2, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4);
    g_graphics.texture_global_scale = 2;
    int w = 0, h = 0;
    EXPECT_TRUE(png_read_size_from_memory(png.data(), png.size(), &w, &h, true));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    const uint32_t* p = read(png, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(p[0], 0x08020406u);  // B, G, R, A bytes 6, 4, 2, 8
    EXPECT_EQ(p[1], 0x32323232u);
}

TEST_F(PngDecode, ReadIntoGivesTheHeldReadsPixelsAtAnyRowDistance) {
    // 5 × 3 images of every kind the reader turns into engine pixels.
    Bytes rgba, rgb, grey, indices;
    // The multipliers give neighbouring pixels different values, so a pixel written to the wrong
    // place shows up. The largest product, 14 * 17 = 238, still fits in a byte.
    for (int i = 0; i < 15; ++i) {
        rgba.insert(rgba.end(), {uint8_t(i * 17), uint8_t(i * 5), uint8_t(255 - i), uint8_t(i * 16)});
        rgb.insert(rgb.end(), {uint8_t(i * 3), uint8_t(i * 11), uint8_t(200 - i)});
        grey.push_back(uint8_t(i * 13));
        indices.push_back(uint8_t(i % 3));
    }
    const std::vector<png_color> palette = {{1, 2, 3}, {40, 50, 60}, {250, 0, 7}};
    // Each image with the same one not interlaced, whose held read gives the pixels expected.
    const struct {
        const char* kind;
        // plain stays empty when png itself is not interlaced; the loop then uses png for the
        // expected pixels.
        Bytes png, plain;
    } kCases[] = {
        {"rgba", write_png(5, 3, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4), {}},
        {"rgba interlaced", write_png(5, 3, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4, {}, {}, true),
         write_png(5, 3, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4)},
        {"rgb", write_png(5, 3, PNG_COLOR_TYPE_RGB, rgb, 3), {}},
        {"grey interlaced", write_png(5, 3, PNG_COLOR_TYPE_GRAY, grey, 1, {}, {}, true),
         write_png(5, 3, PNG_COLOR_TYPE_GRAY, grey, 1)},
        {"palette", write_png(5, 3, PNG_COLOR_TYPE_PALETTE, indices, 1, palette, {0}), {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        const uint32_t* held = read(c.plain.empty() ? c.png : c.plain);
        ASSERT_NE(held, nullptr);
        // Copied out because the held pixels can't be used after the cleanup on the next line.
        const std::vector<uint32_t> expected(held, held + 15);
        png_read_cleanup();
        if (!c.plain.empty()) {
            held = read(c.png);
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(std::vector<uint32_t>(held, held + 15), expected);
            png_read_cleanup();
        }
        // Rows 8 pixels apart; the gaps keep what was there.
        std::vector<uint32_t> block(8 * 4, 0xDEADBEEFu);
        // The row distance is given in bytes: 8 pixels of 4 bytes each. Image pixel (2, 1) is
        // element 7 of expected but lands in element 10 of the block; columns 5 to 7 and the
        // fourth row must keep their filler.
        ASSERT_TRUE(
            png_read_into(c.png.data(), c.png.size(), reinterpret_cast<uint8_t*>(block.data()), 8 * 4, 5, 3));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(block[size_t(y) * 8 + size_t(x)],
                          x < 5 && y < 3 ? expected[size_t(y) * 5 + size_t(x)] : 0xDEADBEEFu)
                    << x << ", " << y;
        // Red first: the same pixels with red and blue in each other's places.
        std::vector<uint32_t> red_first(15);
        ASSERT_TRUE(png_read_into(c.png.data(), c.png.size(), reinterpret_cast<uint8_t*>(red_first.data()),
                                  5 * 4, 5, 3, true));
        const auto* want = reinterpret_cast<const uint8_t*>(expected.data());
        const auto* got = reinterpret_cast<const uint8_t*>(red_first.data());
        // Compared byte by byte: bytes 0 and 2 of each pixel change places, while green and alpha
        // stay where they are.
        for (size_t i = 0; i < 15 * 4; i += 4)
            EXPECT_EQ(Bytes(got + i, got + i + 4), Bytes({want[i + 2], want[i + 1], want[i], want[i + 3]}))
                << i / 4;
        // Nothing is held: the next read decodes its own data.
        const Bytes other = write_png(1, 1, PNG_COLOR_TYPE_RGB, {9, 8, 7}, 3);
        ASSERT_NE(read(other), nullptr);
        EXPECT_EQ(width, 1);
        png_read_cleanup();
    }
}

TEST_F(PngDecode, ReadIntoRefusesAnotherSizeOrBrokenData) {
    // Twelve bytes of value 100, which is 2 * 2 pixels of three channels.
    const Bytes png = write_png(2, 2, PNG_COLOR_TYPE_RGB, Bytes(12, 100), 3);
    uint32_t block[4] = {};
    // The caller's size must match the image exactly. A block one row short is refused rather than
    // filled in part.
    EXPECT_FALSE(png_read_into(png.data(), png.size(), reinterpret_cast<uint8_t*>(block), 8, 2, 1));
    // A PNG ends with a 12-byte end chunk, so dropping 20 bytes also cuts into the chunk before
    // it. The signature is still intact here, unlike in the junk below.
    EXPECT_FALSE(png_read_into(png.data(), png.size() - 20, reinterpret_cast<uint8_t*>(block), 8, 2, 2));
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(png_read_into(junk.data(), junk.size(), reinterpret_cast<uint8_t*>(block), 8, 2, 2));
    EXPECT_FALSE(png_signature_ok(junk.data(), junk.size()));
    EXPECT_TRUE(png_signature_ok(png.data(), png.size()));
    // The same block and data work after three refusals, so a failed read leaves nothing behind
    // that blocks the next one.
    EXPECT_TRUE(png_read_into(png.data(), png.size(), reinterpret_cast<uint8_t*>(block), 8, 2, 2));
    EXPECT_EQ(block[3], 0xFF646464u);
}

TEST_F(PngDecode, FailureGivesMinusOneSizes) {
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(read(junk), nullptr);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    // Starting from 0 shows that the failing call itself writes the -1.
    int w = 0, h = 0;
    EXPECT_FALSE(png_read_size_from_memory(junk.data(), junk.size(), &w, &h, false));
    EXPECT_EQ(w, -1);
}

}  // namespace

}  // namespace png_decode_test
}  // namespace
