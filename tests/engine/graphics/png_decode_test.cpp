#include "engine/graphics/png_decode.h"

#include <gtest/gtest.h>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/texture_global_scale.h"
#include "tests/engine/graphics/image_encode_fixture.h"

namespace {
namespace png_decode_test {
using namespace image_fixture;

namespace {
class PngDecode : public ::testing::Test {
protected:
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

TEST_F(PngDecode, FailureGivesMinusOneSizes) {
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(read(junk), nullptr);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    int w = 0, h = 0;
    EXPECT_FALSE(png_read_size_from_memory(junk.data(), junk.size(), &w, &h, false));
    EXPECT_EQ(w, -1);
}

}  // namespace

}  // namespace png_decode_test
}  // namespace
