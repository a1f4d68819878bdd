// Text drawn through the device and read back, and a TrueType font rendered into its cache page.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/memory_manager.h"
#include "engine/font/font.h"
#include "engine/font/font_state.h"
#include "engine/font/font_table.h"
#include "engine/font/glyph_cache.h"
#include "engine/font/graphics_text.h"
#include "engine/graphics/device_clear.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_colour.h"
#include "engine/graphics/embedded_images.h"
#include "engine/graphics/pixel_transfer.h"
#include "engine/graphics/render_state_cache.h"
#include "engine/graphics/texture_table.h"
#include "engine/graphics/transforms.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/io/load_save.h"
#include "engine/support/runner_paths.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/font/font_test_support.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

class FontDrawTest : public GraphicsFrameTest {
protected:
    void TearDown() override {
        GraphicsFrameTest::TearDown();
        text_reset_state();
        Font_Reset();
    }
    static uint32_t Pixel(int x, int y) { return ReadPixel(x, y) & 0xFFFFFF; }
    // Loads the packed test font as font 0 on an opaque white page of its size; the page's texture
    // in `texture`, for the case to free. The packed bytes stay with the case.
    void UseFontOnWhitePage(TestFontVariant variant, int* texture) {
        ASSERT_TRUE(LoadPackedTestFont(variant, &packed_));
        std::vector<uint32_t> white(64 * 16, 0xFFFFFFFF);
        *texture = GR_Texture_CreateFromData(64, 16, white.data(), white.size() * 4);
        Font_Get(0)->page.texture = int16_t(*texture);
        text_set_font(0);
    }
    std::vector<uint8_t> packed_;
};

// The default font draws its glyphs from the debug font picture: lit pixels inside the glyph's
// cell, none around it.
TEST_F(FontDrawTest, DefaultFontDrawsReadableGlyphsFromItsPicture) {
    text_set_font(-1);
    draw_set_colour_direct(0xFFFFFF);
    std::string text = "H";
    text_draw(50, 60, text.data(), -1, -1);
    int inside = 0, outside = 0;
    for (int y = 54; y < 80; ++y)
        for (int x = 44; x < 62; ++x) {
            const bool lit = (Pixel(x, y) & 0xFF) > 0x80;
            const bool in_cell = x >= 50 && x < 50 + kDebugFontGlyphW && y >= 60 && y < 60 + kDebugFontGlyphH;
            (in_cell ? inside : outside) += lit ? 1 : 0;
        }
    EXPECT_GE(inside, 12);  // two uprights and a bar
    EXPECT_EQ(outside, 0);
}

TEST_F(FontDrawTest, PackedFontDrawsItsGlyphBoxesInTheDrawColour) {
    int texture = -1;
    ASSERT_NO_FATAL_FAILURE(UseFontOnWhitePage(TestFontVariant::kPlain, &texture));
    draw_set_colour_direct(0x0000FF);  // red
    std::string text = "AB#l";
    text_draw(20, 30, text.data(), -1, -1);
    EXPECT_EQ(Pixel(22, 35), 0xFF0000u);  // inside 'A' (6 x 12)
    EXPECT_EQ(Pixel(26, 35), 0x000000u);  // the gap after 'A': shift 7, width 6
    EXPECT_EQ(Pixel(29, 35), 0xFF0000u);  // inside 'B'
    EXPECT_EQ(Pixel(22, 50), 0xFF0000u);  // 'l' on the second line, 12 below, offset 1
    EXPECT_EQ(Pixel(20, 50), 0x000000u);
    // Centred and right-aligned: "A" (shift 7) moves 3 and 7 pixels left.
    device_clear(0xFF000000, 1.0f, 0, 7);
    text_set_halign(1);
    text = "A";
    text_draw(100, 100, text.data(), -1, -1);
    EXPECT_EQ(Pixel(97, 105), 0xFF0000u);
    EXPECT_EQ(Pixel(96, 105), 0x000000u);
    text_set_halign(2);
    text_set_valign(2);
    text = "A";
    text_draw(150, 150, text.data(), -1, -1);
    EXPECT_EQ(Pixel(143, 140), 0xFF0000u);
    EXPECT_EQ(Pixel(143, 150), 0x000000u);
    GR_Texture_Free(texture);
    draw_colour_reset();
}

// A coloured text whose glyphs have no advance has no width to spread its colours over: nothing is
// drawn, not glyphs in colours made of a division by zero.
TEST_F(FontDrawTest, AColouredTextOfNoWidthDrawsNothing) {
    int texture = -1;
    ASSERT_NO_FATAL_FAILURE(UseFontOnWhitePage(TestFontVariant::kNoAdvance, &texture));
    device_clear(0xFFFFFFFF, 1.0f, 0, 7);
    std::string text = "AB";
    text_draw_colour(20, 30, text.data(), -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF, 1.0f);
    for (const int x : {21, 22, 24})
        for (const int y : {31, 35, 40}) EXPECT_EQ(Pixel(x, y), 0xFFFFFFu) << x << ", " << y;
    GR_Texture_Free(texture);
}

class TrueTypeFontTest : public FontDrawTest {
protected:
    void SetUp() override {
        FontDrawTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        namespace fs = std::filesystem;
        const fs::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!fs::exists(source)) GTEST_SKIP() << "DejaVu fonts are not installed";
        folder_ = fs::temp_directory_path() / ("ttf_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::copy_file(source, folder_ / "DejaVuSans.ttf", fs::copy_options::overwrite_existing);
        previous_directory_ = fs::current_path();
        fs::current_path(folder_);
        if (const char* home = std::getenv("XDG_DATA_HOME")) previous_data_home_ = home;
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        RunnerPaths_Free();
        GameName_Set("Game");
        GameFilePath_Set((folder_.string() + "/skyward").c_str());
        WorkingDirectory_Set((folder_.string() + "/").c_str());
        Font_Reset();
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::current_path(previous_directory_);
            if (previous_data_home_.empty())
                unsetenv("XDG_DATA_HOME");
            else
                setenv("XDG_DATA_HOME", previous_data_home_.c_str(), 1);
            RunnerPaths_Free();
            GameName_Set("");
            WorkingDirectory_Set("");
            std::filesystem::remove_all(folder_);
        }
        g_font.table.texture_page_size = 1024;
        FontDrawTest::TearDown();
    }
    std::filesystem::path folder_, previous_directory_;
    std::string previous_data_home_;
};

TEST_F(TrueTypeFontTest, GlyphsAreRasterisedIntoTheCachePage) {
    g_font.table.texture_page_size = 256;
    CFontPV font;
    font.create_from_file("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_NE(font.glyph_cache(), nullptr);
    EXPECT_GE(font.texture, 0);
    EXPECT_GT(font.get_line_height(), 12);
    EXPECT_EQ(font.get_first(), 32);
    EXPECT_EQ(font.get_last(), 127);
    const GlyphCache* cache = font.glyph_cache();
    // Cells are taken from the tail: the last one laid out, then the one before it.
    const int cx = cache->tail()->x, cy = cache->tail()->y, nx = cache->tail()->previous->x;
    FontGlyph* h = font.find_glyph('H');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->x, cx);
    EXPECT_EQ(h->y, cy);
    EXPECT_GT(h->width, 5);
    EXPECT_GT(h->shift, h->width);
    // The cell holds white coverage: some opaque pixels, and the gap column stays clear.
    DeviceTexture* device = GR_Texture_GetDevice(font.texture);
    ASSERT_NE(device, nullptr);
    uint32_t* pixels = device_texture_read_pixels(device, 0, 0, 256, 256);
    ASSERT_NE(pixels, nullptr);
    int opaque = 0;
    for (int y = cy; y < cy + cache->cell_height(); ++y)
        for (int x = cx; x < cx + cache->cell_width(); ++x)
            if ((pixels[y * 256 + x] >> 24) > 200) ++opaque;
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(pixels[10 * 256 + 0] >> 24, 0u);
    EXPECT_EQ(pixels[10 * 256 + 0] & 0xFFFFFF, 0xFFFFFFu);
    MemFree(pixels);
    // A second lookup keeps the cell; a new glyph takes the next cell.
    EXPECT_EQ(font.find_glyph('H')->x, cx);
    EXPECT_EQ(font.find_glyph('i')->x, nx);
    // Drawn text shows up in the drawing colour.
    const uint16_t text[] = {'H', 'H', 0};
    font.draw_text(40, 40, text, 0x00FF00, 1.0f);
    int green = 0;
    for (int y = 40; y < 40 + font.get_line_height(); ++y)
        for (int x = 40; x < 40 + 2 * h->shift; ++x)
            if ((Pixel(x, y) & 0x00FF00) > 0x008000) ++green;
    EXPECT_GT(green, 20);
}

TEST_F(TrueTypeFontTest, FullCacheReusesTheOldestCell) {
    g_font.table.texture_page_size = 64;  // a handful of cells
    CFontPV font;
    font.create_from_file("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_NE(font.glyph_cache(), nullptr);
    const int cells = font.glyph_cache()->cell_count();
    ASSERT_GT(cells, 0);
    FontGlyph* first = font.find_glyph('A');
    const int x = first->x, y = first->y;
    for (int k = 1; k < cells; ++k) font.find_glyph(uint16_t('B' + k));
    EXPECT_EQ(first->x, x);  // still cached
    FontGlyph* next = font.find_glyph('a');
    EXPECT_EQ(next->x, x);  // took the oldest cell
    EXPECT_EQ(next->y, y);
    EXPECT_EQ(first->x, -1);
    EXPECT_EQ(first->y, -1);
}

// Nothing applies kerning, so a font added at run time gathers none of its pairs.
TEST_F(TrueTypeFontTest, AnAddedFontHoldsNoKerningPairs) {
    const int32_t id = font_add_direct("DejaVuSans.ttf", 24, false, false, 32, 127);
    const CFontPV* font = Font_Get(id);
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->glyphs.size(), 1000u);
    size_t pairs = 0;
    for (const FontGlyph& g : font->glyphs) pairs += g.kerning.size();
    EXPECT_EQ(pairs, 0u);
    EXPECT_TRUE(font_delete_direct(id));
}

TEST_F(TrueTypeFontTest, MissingFileLeavesAnEmptyFont) {
    ErrorConsoleCapture capture;
    CFontPV font;
    font.create_from_file("NoSuchFont.ttf", 12, false, false, 32, 127);
    EXPECT_EQ(font.glyph_cache(), nullptr);
    EXPECT_TRUE(font.glyphs.empty());
    EXPECT_NE(capture.console.text.find("FreeType :: unable to find font file NoSuchFont.ttf\n"),
              std::string::npos);
}

}  // namespace
