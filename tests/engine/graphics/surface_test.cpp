// Textures, page entries, surfaces and read-back through the real device on the offscreen driver.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/code/error_channel.h"
#include "engine/graphics/bitmap32.h"
#include "engine/graphics/colour.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/display_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/png_decode.h"
#include "engine/graphics/png_file.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture_page.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/io/load_save.h"
#include "tests/engine/graphics/graphics_test_support.h"
#include "tests/engine/graphics/image_encode_fixture.h"

namespace {

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    // Channels are compared one byte at a time, so a small rounding error passes while a wrong
    // channel fails. With the default tolerance of 3, 0xFF02FD00 is near 0xFF00FF00 but 0xFF04FF00
    // is not.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Reports are appended here because the handler is a plain function with no fixture pointer. SetUp
// empties the string, so each test searches only the text reported during its own run.
std::string g_surface_reports;
void RecordSurfaceReport(const char* text, bool) {
    g_surface_reports += text;
}

// Adds two things to the frame fixture: error reports are captured instead of going to the
// previous handler, and surface targets that a test leaves pushed are popped before the frame is
// torn down.
class SurfaceTest : public GraphicsFrameTest {
protected:
    void SetUp() override {
        GraphicsFrameTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // checked here before the handler is swapped.
        if (IsSkipped() || HasFatalFailure()) return;
        previous_ = error_set_report_handler(RecordSurfaceReport);
        g_surface_reports.clear();
    }
    void TearDown() override {
        if (!display_device_exists()) return;
        // A reset can refuse and leave the depth unchanged, as EndFramePutsTheBackBufferBack
        // shows. The count bounds the loop so that such a state cannot make it spin forever.
        for (int i = 0; i < kSurfaceSavedStates && surface_saved_state_depth() > 0; ++i) surface_target_pop();
        GraphicsFrameTest::TearDown();
        error_set_report_handler(previous_);
    }

    // Reads one pixel of whatever target is bound: the back buffer normally, or the surface while
    // one is pushed. The null check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value. The caller owns the block, so it is freed here.
    static uint32_t ScreenPixel(int x, int y) {
        int w = 1, h = 1;
        uint32_t* block = screen_read_pixels(240, 320, x, y, &w, &h);
        EXPECT_NE(block, nullptr);
        const uint32_t p = block != nullptr ? block[0] : 0;
        MemFree(block);
        return p;
    }

    // Goes from surface id to texture record to device texture, so the result does not depend on
    // which target is bound.
    static uint32_t SurfacePixel(int id, int x, int y) {
        uint32_t* block =
            device_texture_read_pixels(GR_Texture_GetDevice(surface_get_texture_direct(id)), x, y, 1, 1);
        EXPECT_NE(block, nullptr);
        const uint32_t p = block != nullptr ? block[0] : 0;
        MemFree(block);
        return p;
    }

    ErrorReportHandler previous_ = nullptr;
};

TEST_F(SurfaceTest, TextureRecordKeepsImageSizeOnAPowerOfTwoDeviceTexture) {
    // 100 x 30 is rounded up to 128 x 32 on the device, while the record keeps the image size. The
    // image therefore spans only 100/128 = 0.78125 of the texture's width, which is what
    // GR_Texture_GetWidth returns.
    std::string pixels(100 * 30 * 4, '\xff');
    const int id = GR_Texture_CreateFromData(100, 30, pixels.data(), pixels.size());
    ASSERT_TRUE(GR_Texture_IsValid(id));
    const TextureRecord* r = GR_Texture_GetRecord(id);
    EXPECT_EQ(r->width, 100);
    EXPECT_EQ(r->height, 30);
    EXPECT_EQ(r->texture->width, 128);
    EXPECT_EQ(r->texture->height, 32);
    EXPECT_FLOAT_EQ(r->texel_w, 1.0f / 128);
    EXPECT_FLOAT_EQ(GR_Texture_GetWidth(id), 100.0f / 128);
    GR_Texture_Free(id);
    EXPECT_FALSE(GR_Texture_IsValid(id));
    EXPECT_EQ(GR_Texture_CreateFromData(100, 30, pixels.data(), pixels.size()), id);  // record reused
    GR_Texture_Free(id);
    // Ids that name no record still give usable answers: a width of 1.0 and a null device texture.
    EXPECT_FLOAT_EQ(GR_Texture_GetWidth(-5), 1.0f);
    EXPECT_EQ(GR_Texture_GetDevice(9999), nullptr);
}

// Engine pixels (B, G, R, A bytes) of a w × h image, each pixel its own.
std::vector<uint32_t> PatternPixels(int w, int h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    // Pixel 1 is 0xFE070D03. Alpha stays within 56 to 255, so no image pixel can be mistaken for a
    // zero margin. Alpha repeats every 200 pixels and the other channels every 256, so a whole
    // value recurs only after 6400 pixels, more than the images used here hold.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(255 - i % 200) << 24 | uint32_t(i * 7 % 256) << 16 |
                    uint32_t(i * 13 % 256) << 8 | uint32_t(i * 3 % 256);
    return pixels;
}

image_fixture::Bytes PatternPng(const std::vector<uint32_t>& pixels, int w, int h) {
    // PNG stores R, G, B, A bytes, so each word is taken apart in that order: 0xFE070D03 becomes
    // 07 0D 03 FE.
    image_fixture::Bytes rgba;
    for (const uint32_t p : pixels)
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    return image_fixture::write_png(w, h, PNG_COLOR_TYPE_RGB_ALPHA, rgba, 4);
}

TEST_F(SurfaceTest, ImageTexturesHoldTheImageWithZeroMarginsOnTheDevice) {
    // 64 x 32 fits its device texture exactly and 100 x 30 needs padding. Each size goes in once
    // as raw pixels and once as a PNG, since the two paths are separate calls.
    struct Case {
        int w, h;
        bool from_png;
    };
    for (const Case c :
         {Case{64, 32, false}, Case{100, 30, false}, Case{64, 32, true}, Case{100, 30, true}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.from_png ? " PNG" : " pixels"));
        const std::vector<uint32_t> image = PatternPixels(c.w, c.h);
        const image_fixture::Bytes png = PatternPng(image, c.w, c.h);
        // A freed block of dirty bytes, so that an unzeroed margin shows.
        void* dirty = MemAlloc(128 * 32 * 4, "test", __LINE__, false);
        // 128 * 32 * 4 is the byte size of the padded texture, so a later allocation of that size
        // can be given this same block.
        std::memset(dirty, 0xAB, 128 * 32 * 4);
        MemFree(dirty);
        DeviceImageInfo info;
        DeviceTexture* t = c.from_png ? device_texture_from_file_data(png.data(), png.size(), &info, 6)
                                      : device_texture_from_pixels(image.data(), c.w, c.h, &info);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->width, c.w == 64 ? 64 : 128);
        ASSERT_EQ(t->height, 32);
        uint32_t* device = device_texture_read_pixels(t, 0, 0, t->width, t->height);
        ASSERT_NE(device, nullptr);
        int wrong_device = 0, wrong_block = 0;
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                // The two images have different row lengths. In the padded case pixel (0, 1) is at
                // index 128 on the device but at index 100 in the source image.
                const size_t at = size_t(y) * size_t(t->width) + size_t(x);
                const uint32_t expected =
                    x < c.w && y < c.h ? image[size_t(y) * size_t(c.w) + size_t(x)] : 0u;
                // The texture also keeps a block of its pixels in memory, addressed in bytes,
                // hence at * 4. It must match what the device holds, margins included.
                uint32_t kept;
                std::memcpy(&kept, t->pixel_block + at * 4, 4);
                // Mismatches are counted rather than asserted one by one, so a broken upload gives
                // one failure per check instead of thousands.
                wrong_device += device[at] != expected;
                wrong_block += kept != expected;
            }
        EXPECT_EQ(wrong_device, 0);
        EXPECT_EQ(wrong_block, 0);
        MemFree(device);
        device_texture_free(t);
    }
}

TEST_F(SurfaceTest, RawBlocksConvertToDeviceOrder) {
    // The header is 16 bytes: the "RAW " tag, then width, height and format as little-endian
    // 32-bit values. One 16-bit pixel follows, 0x1234.
    uint8_t raw4444[16 + 2] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12};
    DeviceImageInfo info;
    DeviceTexture* t = device_texture_from_file_data(raw4444, sizeof raw4444, &info, 6);
    ASSERT_NE(t, nullptr);
    uint16_t v;
    // The pixel is read back from the input array because the conversion happens in place, so
    // callers must pass writable data. The four nibbles come out in reverse order: 0x1234 becomes
    // 0x4321.
    std::memcpy(&v, raw4444 + 16, 2);
    EXPECT_EQ(v, 0x4321);
    EXPECT_EQ(info.bits, 16);
    device_texture_free(t);

    // The size is a valid 1 x 1 and four data bytes follow the header, so the unknown format 7 is
    // what gets this block refused.
    uint8_t bad_format[20] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(device_texture_from_file_data(bad_format, sizeof bad_format, &info, 6), nullptr);
    // The header claims 200 x 200 pixels but only four bytes follow it. The claimed size has to be
    // checked against the data length before any pixel is read.
    uint8_t too_short[20] = {'R', 'A', 'W', ' ', 200, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(device_texture_from_file_data(too_short, sizeof too_short, &info, 6), nullptr);
    // Both sides are 0x7FFFFFFF, whose product does not fit in 32 bits. A size check done in
    // 32-bit arithmetic could wrap round to a small number and let the block through.
    uint8_t huge[16] = {'R', 'A', 'W', ' ', 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    EXPECT_EQ(device_texture_from_file_data(huge, sizeof huge, &info, 6), nullptr);
}

TEST_F(SurfaceTest, PageEntryMapsItsSourceRectangleToUvs) {
    std::string pixels(64 * 32 * 4, '\0');
    const int id = GR_Texture_CreateFromData(64, 32, pixels.data(), pixels.size());
    // The first four values are the source rectangle in texels, x 8, y 4, 16 wide and 8 high.
    // Divided by the 64 x 32 texture, that gives u from 0.125 to 0.375 and v from 0.125 to 0.375.
    TexturePageEntry e{8, 4, 16, 8, 2, 3, 16, 8, 20, 12, int16_t(id)};
    PageUvs uv{};
    ASSERT_TRUE(texture_page_uvs(&e, &uv));
    EXPECT_FLOAT_EQ(uv.u0, 8.0f / 64);
    EXPECT_FLOAT_EQ(uv.u1, 24.0f / 64);
    EXPECT_FLOAT_EQ(uv.v0, 4.0f / 32);
    EXPECT_FLOAT_EQ(uv.v1, 12.0f / 32);
    // The last field is the texture id. With -1 there is nothing to sample, and the draw returns
    // false instead of drawing an untextured quad.
    TexturePageEntry missing{0, 0, 1, 1, 0, 0, 1, 1, 1, 1, -1};
    EXPECT_FALSE(GR_TexturePage_Draw(&missing, 0, 0));
    GR_Texture_Free(id);
}

TEST_F(SurfaceTest, TexturedPageQuadSamplesTheRightTexelsAtTheTargetOffset) {
    // A 4x4 page: left half red, right half green; the entry covers the green half.
    uint32_t texels[16];
    for (int i = 0; i < 16; ++i) texels[i] = (i % 4) < 2 ? 0xFFFF0000 : 0xFF00FF00;
    const int id = GR_Texture_CreateFromData(4, 4, texels, sizeof texels);
    // With interpolation on, samples near the middle of the page would mix red into the green half
    // and fail the colour checks.
    texture_set_interpolation_direct(false);
    // The source is columns 2 and 3, the green half. The target offset (2, 3) is added to the draw
    // position (10, 10), and the 20 x 40 target size makes the quad cover x 12 to 31 and y 13 to
    // 52. The four reads below lie just inside and just outside that area.
    TexturePageEntry e{2, 0, 2, 4, 2, 3, 20, 40, 30, 50, int16_t(id)};
    ASSERT_TRUE(GR_TexturePage_Draw(&e, 10, 10));
    EXPECT_TRUE(Near(ScreenPixel(13, 14), 0xFF00FF00));  // (12, 13) is the corner
    EXPECT_TRUE(Near(ScreenPixel(31, 52), 0xFF00FF00));
    EXPECT_TRUE(Near(ScreenPixel(11, 14), 0xFF000000));
    EXPECT_TRUE(Near(ScreenPixel(33, 20), 0xFF000000));
    // Whole-texture form, scaled by 10, with a blue tint on the white-free page.
    ASSERT_TRUE(GR_Texture_DrawExt(id, 0, 0, 100, 100, 10, 10, 0, 0xFFFFFF, 1));
    // Scaled by 10, each texel is 10 pixels wide, so the page covers 100 to 139. Pixel 105 falls
    // in column 0, which is red, and pixel 135 in column 3, which is green. The white blend leaves
    // both colours unchanged.
    EXPECT_TRUE(Near(ScreenPixel(105, 105), 0xFFFF0000));
    EXPECT_TRUE(Near(ScreenPixel(135, 135), 0xFF00FF00));
    GR_Texture_Free(id);
}

TEST_F(SurfaceTest, CreateDrawIntoResetAndReadBack) {
    const int a = surface_create_direct(64, 32, -1);
    const int b = surface_create_direct(16, 16, -1);
    const int c = surface_create_direct(16, 16, -1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_EQ(surface_get_width_direct(a), 64);
    EXPECT_EQ(surface_get_height_direct(a), 32);

    ASSERT_TRUE(surface_target_push(0, a));
    EXPECT_EQ(surface_target_slot(0), a);
    // Script colours hold red in the low byte, while vertex colours and read-back hold it in bits
    // 16 to 23. This clear therefore reads back as 0xFFFF0000.
    device_clear(0xFF0000FF, 1.0f, 0, 7);  // red (script colour)
    // The batch returns memory for six vertices, which must be filled before anything draws or
    // reads the target. They form two triangles covering the 10 x 10 corner at the origin.
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 6));
    const uint32_t green = 0xFF00FF00;
    v[0] = {0, 0, 0, green};
    v[1] = {10, 0, 0, green};
    v[2] = {0, 10, 0, green};
    v[3] = {10, 0, 0, green};
    v[4] = {10, 10, 0, green};
    v[5] = {0, 10, 0, green};
    EXPECT_TRUE(Near(ScreenPixel(5, 5), green));  // reads the bound surface
    // The pop must restore the viewport as well as the target. Otherwise later draws to the
    // 240-wide back buffer would still use the 64 x 32 surface's area.
    ASSERT_TRUE(surface_target_pop());
    EXPECT_EQ(surface_target_slot(0), -1);
    EXPECT_EQ(g_graphics.display_device.viewport.w, 240);

    EXPECT_TRUE(Near(SurfacePixel(a, 5, 5), green));
    EXPECT_TRUE(Near(SurfacePixel(a, 40, 20), 0xFFFF0000));
    EXPECT_TRUE(Near(ScreenPixel(5, 5), 0xFF000000));  // the back buffer was untouched

    // The surface drawn onto the back buffer keeps its top row on top.
    texture_set_interpolation_direct(false);
    ASSERT_TRUE(draw_surface_direct(a, 100, 100));
    // Screen (102, 102) is surface texel (2, 2), inside the green corner, and (150, 125) is texel
    // (50, 25), in the cleared part. An upside-down draw would swap neither into place and fail
    // here.
    EXPECT_TRUE(Near(ScreenPixel(102, 102), green));
    EXPECT_TRUE(Near(ScreenPixel(150, 125), 0xFFFF0000));
    // 128 x 64 doubles the surface, so screen (4, 204) and (100, 250) map back to the same texels
    // (2, 2) and (50, 25).
    ASSERT_TRUE(draw_surface_stretched_ext_direct(a, 0, 200, 128, 64, 0xFFFFFF, 1));
    EXPECT_TRUE(Near(ScreenPixel(4, 204), green));
    EXPECT_TRUE(Near(ScreenPixel(100, 250), 0xFFFF0000));

    // Freed ids are not handed out again, but the texture record is.
    const int texture_b = surface_get_texture_direct(b);
    surface_free_direct(b, false);
    EXPECT_FALSE(surface_exists_direct(b));
    EXPECT_EQ(surface_get_width_direct(b), -1);
    const int d = surface_create_direct(8, 8, -1);
    EXPECT_EQ(d, c + 1);
    EXPECT_EQ(surface_get_texture_direct(d), texture_b);
    // Drawing with a freed id returns false and leaves a report, rather than reaching the texture
    // record that surface d now uses.
    EXPECT_FALSE(draw_surface_part_ext_direct(b, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFF, 1));
    EXPECT_NE(g_surface_reports.find("Trying to use non-existing surface."), std::string::npos);
    for (int id : {a, c, d}) surface_free_direct(id, false);
}

// Fills a surface with texels that differ from each other in every channel, alpha too.
std::vector<uint32_t> FillWithPattern(int id) {
    const int w = surface_get_width_direct(id), h = surface_get_height_direct(id);
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    // The odd multiplier scatters neighbouring indices across all 32 bits, and the OR keeps every
    // channel at 1 or more. Alpha varies too, so a draw that blends or forces alpha to 255 is
    // noticed. Texel 0 is 0x01010101.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) | 0x01010101u;
    DeviceTexture* texture = GR_Texture_GetDevice(surface_get_texture_direct(id));
    EXPECT_TRUE(g_gpu_device.WriteTexturePixels(texture->gpu, 0, 0, w, h, texels.data(), w));
    return texels;
}

void FillTarget(uint32_t argb) {
    // Two triangles cover the whole 240 x 320 target.
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 6));
    v[0] = {0, 0, 0, argb}, v[1] = {240, 0, 0, argb}, v[2] = {0, 320, 0, argb};
    v[3] = {240, 0, 0, argb}, v[4] = {240, 320, 0, argb}, v[5] = {0, 320, 0, argb};
}

// A whole surface drawn at its own size in opaque white with blending that keeps the source shows
// its texels as they are, alpha too, wherever it lands, cut to the target, over what was drawn
// before it and under what is drawn after.
TEST_F(SurfaceTest, WholeSurfaceAtItsOwnSizeShowsItsTexelsInDrawOrder) {
    struct Case {
        int w, h, x, y;
    };
    // The cases are a surface that fills the target, one wholly inside it, one cut at the left and
    // bottom, and one cut at the top and right. At (-10, 305) only columns 10 to 36 and rows 0 to
    // 14 of the 37 x 23 surface are visible.
    for (const Case c :
         {Case{240, 320, 0, 0}, Case{37, 23, 5, 7}, Case{37, 23, -10, 305}, Case{64, 64, 200, -20}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        const int id = surface_create_direct(c.w, c.h, -1);
        ASSERT_GE(id, 0);
        const std::vector<uint32_t> texels = FillWithPattern(id);
        const uint32_t kGreen = 0xFF00FF00, kRed = 0xFFFF0000;
        // With these factors the source replaces the target, so texels with low alpha must arrive
        // unchanged. The preset is set back after the surface draw so that the state does not
        // carry over.
        blend_mode_set_factors(2, 1);  // one, zero
        FillTarget(kGreen);
        ASSERT_TRUE(draw_surface_ext_direct(id, float(c.x), float(c.y), 1, 1, 0, 0xFFFFFF, 1));
        blend_mode_set_preset(0);
        // The top-left visible pixel of the surface. The triangle below has legs of 2, so it
        // covers the centre of that pixel alone: the centres to its right and below lie exactly on
        // the slanted edge, which the fill rule leaves out.
        const int first_x = std::max(c.x, 0), first_y = std::max(c.y, 0);
        auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 3));
        v[0] = {float(first_x), float(first_y), 0, kRed};
        v[1] = {float(first_x + 2), float(first_y), 0, kRed};
        v[2] = {float(first_x), float(first_y + 2), 0, kRed};
        // ReadPixels goes straight to the device and does not see batched vertices, so they have
        // to be submitted first.
        GraphicsFlush();
        std::vector<uint32_t> target(240 * 320);
        ASSERT_TRUE(g_gpu_device.ReadPixels(0, 0, 240, 320, target.data()));
        int wrong = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x) {
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                // Red is tested first because it was drawn last. In the case at (-10, 305), pixel
                // (0, 305) is red and its neighbour (1, 305) shows texel 11 of the surface's first
                // row.
                const bool red = x == first_x && y == first_y;
                const uint32_t expected = red      ? kRed
                                          : inside ? texels[size_t(y - c.y) * size_t(c.w) + size_t(x - c.x)]
                                                   : kGreen;
                // The comparison is exact, unlike Near, because an unblended copy must not alter
                // any bit. The counter rises on each mismatch, but only the first three are
                // printed.
                if (target[size_t(y) * 240 + size_t(x)] != expected && wrong++ < 3)
                    ADD_FAILURE() << std::hex << "0x" << target[size_t(y) * 240 + size_t(x)] << " at "
                                  << std::dec << x << "," << y << " for 0x" << std::hex << expected;
            }
        EXPECT_EQ(wrong, 0);
        surface_free_direct(id, false);
    }
}

// Normal blending mixes the same draw with the target.
TEST_F(SurfaceTest, WholeSurfaceUnderNormalBlendingMixesWithTheTarget) {
    const int id = surface_create_direct(8, 8, -1);
    DeviceTexture* texture = GR_Texture_GetDevice(surface_get_texture_direct(id));
    // Alpha 0x80 is 128/255. Over blue this leaves red at 255 * 128/255 = 128 and blue at 255 *
    // 127/255 = 127.
    const std::vector<uint32_t> half_red(64, 0x80FF0000);
    ASSERT_TRUE(g_gpu_device.WriteTexturePixels(texture->gpu, 0, 0, 8, 8, half_red.data(), 8));
    device_clear(0xFFFF0000, 1.0f, 0, 7);  // blue (script colour)
    ASSERT_TRUE(draw_surface_ext_direct(id, 10, 10, 1, 1, 0, 0xFFFFFF, 1));
    const uint32_t p = ScreenPixel(12, 12);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(int(p & 0xFF), 127, 3);
    surface_free_direct(id, false);
}

TEST_F(SurfaceTest, TargetStacksRefuseTheNinthAndUnwindInOrder) {
    int ids[9];
    for (int& id : ids) id = surface_create_direct(8, 8, -1);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(surface_target_push(0, ids[i])) << i;
    // Eight states can be saved. The ninth push must fail without saving or binding anything,
    // which the depth of 8 and the unwinding below confirm.
    EXPECT_FALSE(surface_target_push(0, ids[8]));
    EXPECT_NE(g_surface_reports.find("surface stack is full"), std::string::npos);
    EXPECT_EQ(surface_saved_state_depth(), 8);
    for (int i = 7; i >= 0; --i) {
        EXPECT_EQ(surface_target_slot(0), ids[i]);
        ASSERT_TRUE(surface_target_pop());
    }
    EXPECT_FALSE(surface_target_pop());  // nothing left
    // A target slot of 4 and an id that was never created are both refused.
    EXPECT_FALSE(surface_target_push(4, ids[0]));
    EXPECT_FALSE(surface_target_push(0, 123456));
    for (int id : ids) surface_free_direct(id, false);
}

TEST_F(SurfaceTest, FreeingTheCurrentTargetResetsItFirst) {
    const int a = surface_create_direct(8, 8, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    // The surface is still bound here. Freeing it has to unwind both the surface states and the
    // device's target stack, or the device would go on drawing into a freed texture.
    surface_free_direct(a, false);
    EXPECT_EQ(surface_saved_state_depth(), 0);
    EXPECT_EQ(render_target_stack_depth(), 0);
    EXPECT_EQ(render_target_bound(0), nullptr);
    EXPECT_FALSE(surface_exists_direct(a));
}

TEST_F(SurfaceTest, NestedTargetTextureCannotBeFreed) {
    const int a = surface_create_direct(8, 8, -1), b = surface_create_direct(8, 8, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    ASSERT_TRUE(surface_target_push(0, b));
    // Pushing b put a's target on the device stack, to be bound again by the next pop. Releasing
    // its texture now would leave that entry pointing at freed memory, so the free is refused with
    // a report.
    GR_Texture_Free(surface_get_texture_direct(a));  // saved in the device stack
    EXPECT_NE(g_surface_reports.find("Cannot free this surface"), std::string::npos);
    EXPECT_NE(GR_Texture_GetDevice(surface_get_texture_direct(a)), nullptr);
    // Both targets are popped before the surfaces are freed, so neither texture is still on the
    // device stack.
    surface_target_pop();
    surface_target_pop();
    surface_free_direct(a, false);
    surface_free_direct(b, false);
}

TEST_F(SurfaceTest, EndFramePutsTheBackBufferBack) {
    const int a = surface_create_direct(8, 8, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    // Ending the frame empties the device's target stack but not the surface layer's saved states,
    // so from here on the two depths disagree.
    End_Frame(false);
    EXPECT_EQ(render_target_stack_depth(), 0);
    EXPECT_EQ(g_gpu_device.GetRenderTarget(0), nullptr);
    ASSERT_TRUE(Start_Frame());
    // The saved state outlives the frame; without a device entry to pop, a reset refuses.
    EXPECT_EQ(surface_saved_state_depth(), 1);
    EXPECT_FALSE(surface_target_pop());
    EXPECT_EQ(surface_saved_state_depth(), 1);
    // A device entry pushed by hand gives the surface reset something to pop, so the leftover
    // saved state can be cleared.
    ASSERT_TRUE(render_target_stack_push());
    EXPECT_TRUE(surface_target_pop());
    EXPECT_EQ(surface_saved_state_depth(), 0);
    surface_free_direct(a, false);
}

TEST_F(SurfaceTest, HostileSizesAreRefused) {
    // Zero, negative and oversized dimensions all give -1 instead of an id. 70000 * 70000 is 4.9
    // billion, which does not fit in 32 bits.
    for (auto [w, h] : {std::pair{0, 10}, {-5, 10}, {10, 100000}, {70000, 70000}}) {
        EXPECT_EQ(surface_create_direct(w, h, -1), -1) << w << "x" << h;
    }
    EXPECT_EQ(device_texture_create(-1, 4, 1, 0, 6), nullptr);
    EXPECT_EQ(device_texture_read_pixels(nullptr, 0, 0, 4, 4), nullptr);
    const int a = surface_create_direct(8, 8, -1);
    // A failed resize has already dropped the old texture, yet the id stays valid. Such a surface
    // cannot be a target until a later resize succeeds, as the one to 16 x 16 does.
    EXPECT_FALSE(surface_resize_direct(a, 1 << 20, 8));
    EXPECT_TRUE(surface_exists_direct(a));
    EXPECT_FALSE(surface_target_push(0, a));  // no texture behind it any more
    EXPECT_TRUE(surface_resize_direct(a, 16, 16));
    EXPECT_EQ(surface_get_width_direct(a), 16);
    surface_free_direct(a, false);
}

TEST_F(SurfaceTest, ApplicationSurfaceNeedsForceAndTracksItsSize) {
    g_graphics.surfaces.application_surface = surface_create_direct(32, 32, -1);
    g_graphics.surfaces.application_surface_w = g_graphics.surfaces.application_surface_h = 32;
    // Without the force flag, freeing the application surface is ignored, since the engine still
    // refers to it through g_graphics.
    surface_free_direct(g_graphics.surfaces.application_surface, false);
    EXPECT_TRUE(surface_exists_direct(g_graphics.surfaces.application_surface));
    ASSERT_TRUE(surface_resize_direct(g_graphics.surfaces.application_surface, 20, 10));
    EXPECT_EQ(surface_get_width_direct(g_graphics.surfaces.application_surface), 20);
    surface_free_direct(g_graphics.surfaces.application_surface, true);
    EXPECT_FALSE(surface_exists_direct(g_graphics.surfaces.application_surface));
    // The id lives in global state that outlasts this test, so it is reset to keep later code from
    // using a freed surface.
    g_graphics.surfaces.application_surface = kApplicationSurfaceNone;
}

TEST_F(SurfaceTest, ReadBackOutsideTheSurfaceIsZeroFilled) {
    const int a = surface_create_direct(64, 64, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    device_clear(0xFFFFFFFF, 1.0f, 0, 7);
    surface_target_pop();
    uint32_t* block =
        device_texture_read_pixels(GR_Texture_GetDevice(surface_get_texture_direct(a)), 50, 50, 100, 100);
    ASSERT_NE(block, nullptr);
    // Only 64 - 50 = 14 columns and rows of the 100 x 100 block lie on the surface. Index 13 is
    // the last white pixel in each direction and index 14 the first zero one, with rows 100 pixels
    // apart.
    EXPECT_EQ(block[0], 0xFFFFFFFFu);
    EXPECT_EQ(block[13 * 100 + 13], 0xFFFFFFFFu);
    EXPECT_EQ(block[14], 0u);
    EXPECT_EQ(block[14 * 100], 0u);
    MemFree(block);
    // The region starts 16 rows above the surface, so bitmap row 16 is surface row 0. Column 0 is
    // surface x 32, which puts column 40 at x 72, beyond the 64-pixel width. The caller deletes
    // the bitmap.
    CBitmap32* bitmap = surface_copy_to_bitmap(a, 32, -16, 64, 32);
    ASSERT_NE(bitmap, nullptr);
    const uint32_t* p = bitmap->get_pixels().second;
    EXPECT_EQ(p[0], 0u);                 // above the surface
    EXPECT_EQ(p[16 * 64], 0xFFFFFFFFu);  // inside
    EXPECT_EQ(p[16 * 64 + 40], 0u);      // right of it
    delete bitmap;
    surface_free_direct(a, false);
}

TEST_F(SurfaceTest, CopyRegionClipsANegativeSource) {
    const int a = surface_create_direct(32, 32, -1), b = surface_create_direct(32, 32, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    device_clear(0xFFFFFFFF, 1.0f, 0, 7);
    surface_target_pop();
    ASSERT_TRUE(surface_target_push(0, b));
    device_clear(0xFF000000, 1.0f, 0, 7);
    surface_target_pop();
    DeviceTexture* ta = GR_Texture_GetDevice(surface_get_texture_direct(a));
    DeviceTexture* tb = GR_Texture_GetDevice(surface_get_texture_direct(b));
    // The five source columns left of the texture are cut off and the destination moves right by
    // the same amount. Source columns 0 to 14 land in columns 5 to 19 of b, and columns 4 and 20
    // keep their black. A return of 0 means success.
    EXPECT_EQ(surface_copy_region(tb, 0, 0, ta, -5, 0, 20, 4), 0);
    EXPECT_EQ(SurfacePixel(b, 4, 0), 0xFF000000u);
    EXPECT_EQ(SurfacePixel(b, 5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(SurfacePixel(b, 19, 3), 0xFFFFFFFFu);
    EXPECT_EQ(SurfacePixel(b, 20, 0), 0xFF000000u);
    surface_free_direct(a, false);
    surface_free_direct(b, false);
}

TEST_F(SurfaceTest, SurfaceSavedAsPngLoadsBackTheSamePixels) {
    const int a = surface_create_direct(16, 8, -1);
    ASSERT_TRUE(surface_target_push(0, a));
    // As a script colour this is alpha 0x80, blue 0xFF, green 0x80 and red 0x40, so it reads back
    // as 0x804080FF. The partial alpha shows whether the PNG keeps alpha and colour apart.
    device_clear(0x80FF8040, 1.0f, 0, 7);
    auto* v = static_cast<VertexColour*>(batch_alloc_vertices(4, nullptr, kVertexKindColour, 3));
    v[0] = {0, 0, 0, 0xFF0000FF};
    v[1] = {8, 0, 0, 0xFF0000FF};
    v[2] = {0, 8, 0, 0xFF0000FF};
    surface_target_pop();
    uint32_t* block =
        device_texture_read_pixels(GR_Texture_GetDevice(surface_get_texture_direct(a)), 0, 0, 16, 8);
    ASSERT_NE(block, nullptr);
    std::string rgba(16 * 8 * 4, '\0');
    for (int i = 0; i < 16 * 8; ++i) {
        const uint32_t p = block[i];
        // The PNG writer takes R, G, B, A bytes, while the block holds words with alpha at the
        // top.
        rgba[i * 4] = char(p >> 16), rgba[i * 4 + 1] = char(p >> 8), rgba[i * 4 + 2] = char(p),
                 rgba[i * 4 + 3] = char(p >> 24);
    }
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const std::string path = "/tmp/gfx2_surface_test_" + std::to_string(getpid()) + ".png";
    // Writing needs the path on the allow list. The list is cleared right after the write, so the
    // permission does not reach later tests.
    LoadSave_AllowWrite(path.c_str(), false);
    ASSERT_TRUE(write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(rgba.data()), 16, 8));
    LoadSave_ClearAllowLists();
    std::string file;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.append(buffer, n);
        std::fclose(f);
    }
    // Removed before the checks on its contents, so a failure there does not leave the file
    // behind.
    std::remove(path.c_str());
    const size_t size = file.size();
    ASSERT_GT(size, 8u);
    int w = 0, h = 0;
    const uint32_t* back =
        png_read_from_memory(reinterpret_cast<const uint8_t*>(file.data()), size, &w, &h, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    // PNG is lossless, so the match is exact. The comparison comes before png_read_cleanup, since
    // the decoded pixels are not to be used after it.
    EXPECT_EQ(std::memcmp(back, block, 16 * 8 * 4), 0);
    // Pixel (1, 0) is inside the blue triangle and (15, 0) is outside it, so both colours are
    // known to be in the compared data.
    EXPECT_TRUE(Near(block[1], 0xFF0000FF));
    EXPECT_TRUE(Near(block[15], 0x804080FF));
    png_read_cleanup();
    MemFree(block);
    surface_free_direct(a, false);
    EXPECT_FALSE(write_png_file("x.png", reinterpret_cast<const uint8_t*>(rgba.data()), 0, 8));
}

TEST(ColourHelpers, MergeAndHsv) {
    EXPECT_EQ(merge_colour_direct(0x000000, 0x0000FF, 0.5), 0x000080u);
    // The amount is not clamped. 255 * 2 is 510, or 0x1FE, and only its low byte 0xFE stays in the
    // channel.
    EXPECT_EQ(merge_colour_direct(0x000000, 0x0000FF, 2.0), 0x0000FEu);
    EXPECT_EQ(merge_colour_rgb(0x0000FF, 0xFF0000, 0.0), 0x0000FFu);
    EXPECT_EQ(make_colour_hsv_direct(ByteTriplet{{0, 255, 255}}), 0x0000FFu);
    // Hue runs over 0 to 255, so 85 is a third of the circle, which is green. The reverse
    // conversion below returns the same three bytes.
    EXPECT_EQ(make_colour_hsv_direct(ByteTriplet{{85, 255, 255}}), 0x00FF00u);
    const ByteTriplet hsv = colour_get_hsv_component(0x00FF00);
    EXPECT_EQ(hsv.b[0], 85);
    EXPECT_EQ(hsv.b[1], 255);
    EXPECT_EQ(hsv.b[2], 255);
    EXPECT_EQ(colour_byte_from_unit(1.5), 255);
    EXPECT_EQ(colour_byte_from_unit(-1), 0);
    // 127.5 is cut down to 127 here, whereas the merge above rounds the same value up to 0x80.
    EXPECT_EQ(colour_byte_from_unit(0.5), 127);
    // Red and blue trade places and alpha goes on top: 0x112233 becomes 0x332211 under 0x44. The
    // next check shows that an alpha above 1 is held at 0xFF.
    EXPECT_EQ(colour_to_argb_alpha_byte(0x112233, 0x44), 0x44332211u);
    EXPECT_EQ(Colour_ToArgb(0x112233, 2.0f), 0xFF332211u);
    uint8_t bytes[3];
    ByteTriplet t;
    byte_triplet_set_reversed(&t, 1, 2, 3);
    std::memcpy(bytes, t.b, 3);
    // After passing through both helpers the first argument ends up in the low byte, where script
    // colours keep red.
    EXPECT_EQ(bytes_to_colour(bytes), 0x030201u);
}

}  // namespace
