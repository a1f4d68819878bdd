// The font built-ins: fonts made from a sprite's frames as the game's boot makes them, and the
// reports and neutral values of the family.
#include "engine/font/font_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/font/font_state.h"
#include "engine/font/font_table.h"
#include "engine/font/graphics_text.h"
#include "engine/graphics/png_file.h"
#include "engine/sprite/sprite_builtins.h"
#include "engine/sprite/sprite_table.h"
#include "tests/engine/code/test_registrar.h"
#include "tests/engine/font/font_test_support.h"
#include "tests/engine/function/save_area_fixture.h"
#include "tests/engine/graphics/graphics_test_support.h"

namespace {

double CallFontReal(const char* name, std::vector<ScriptValue> args) {
    return call_builtin(name, std::move(args)).real;
}

class FontBuiltinsTest : public BuiltinSaveAreaTest {
protected:
    void SetUp() override {
        BuiltinSaveAreaTest::SetUp();
        if (!graphics_test_device_ready()) GTEST_SKIP() << "no OpenGL device";
        // The packed test game gives one font and the FONT chunk's character code table.
        ASSERT_TRUE(LoadPackedTestFont(TestFontVariant::kPlain, &bytes_));
        Sprite_Reset();
        g_font.table.texture_page_size = 1024;
        registered_builtins().clear();
        register_sprite_functions({record_builtin});
        register_font_functions({record_builtin});
        // Three opaque white frames of 5 x 7 pixels.
        const std::vector<uint8_t> rgba(15 * 7 * 4, 255);
        ASSERT_TRUE(write_png_file("glyphs.png", rgba.data(), 15, 7));
        sprite_ = CallFontReal("sprite_add", {"glyphs.png", 3.0, 0.0, 0.0, 0.0, 0.0});
        ASSERT_EQ(sprite_, 0);
    }
    void TearDown() override {
        Font_Reset();
        Sprite_Reset();
        g_font.table.texture_page_size = 1024;
        BuiltinSaveAreaTest::TearDown();
    }
    std::vector<uint8_t> bytes_;
    double sprite_ = -1;
};

TEST_F(FontBuiltinsTest, AddSpriteMapsEachFrameToTheCodeTableFromTheFirstCharacter) {
    const int32_t before = Font_Count();
    const double font = CallFontReal("font_add_sprite", {sprite_, 65.0, 0.0, 1.0});
    ASSERT_EQ(font, before);
    EXPECT_EQ(Font_Count(), before + 1);
    EXPECT_STREQ(Font_GetName(before), ("__newfont" + std::to_string(before)).c_str());
    CFontPV* f = Font_Get(before);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->glyph_sprite, 0);
    EXPECT_EQ(f->get_line_height(), 7);
    for (int i = 0; i < 3; ++i) {
        const FontGlyph* g = f->find_glyph(uint16_t('A' + i));
        ASSERT_NE(g, nullptr) << i;
        EXPECT_EQ(g->width, i);      // the frame it draws
        EXPECT_EQ(g->shift, 5 + 1);  // not proportional: the frame width and the separation
    }
    EXPECT_EQ(f->find_glyph('D'), nullptr);
    // A space is added when the frames do not give one.
    EXPECT_NE(f->find_glyph(' '), nullptr);
    EXPECT_EQ(CallFontReal("font_exists", {font}), 1);
    EXPECT_EQ(CallFontReal("font_get_first", {font}), 32);
}

TEST_F(FontBuiltinsTest, MissingSpritesAndRangesPastTheTableAddNoFont) {
    const int32_t before = Font_Count();
    EXPECT_EQ(CallFontReal("font_add_sprite", {9.0, 65.0, 0.0, 0.0}), -1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Trying to create font from non-existing sprite."), std::string::npos);
    EXPECT_EQ(CallFontReal("font_add_sprite", {sprite_, 254.0, 0.0, 0.0}), -1);
    EXPECT_EQ(Font_Count(), before);
}

TEST_F(FontBuiltinsTest, ReplaceMapsFramesToTheCharactersThemselvesAndDeleteEmptiesTheSlot) {
    EXPECT_EQ(CallFontReal("font_replace_sprite", {0.0, sprite_, 200.0, 0.0, 0.0}), 1);
    EXPECT_STREQ(Font_GetName(0), "fnt_test");  // the name stays
    EXPECT_NE(Font_Get(0)->find_glyph(201), nullptr);
    EXPECT_EQ(CallFontReal("font_replace_sprite", {0.0, 8.0, 65.0, 0.0, 0.0}), 0);
    EXPECT_EQ(CallFontReal("font_delete", {0.0}), 1);
    EXPECT_EQ(CallFontReal("font_delete", {0.0}), 0);
    EXPECT_EQ(CallFontReal("font_get_size", {0.0}), 0);
    EXPECT_EQ(CallFontReal("font_get_first", {0.0}), -1);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("Trying to replace font from non-existing sprite."), std::string::npos);
    EXPECT_NE(errors()[1].find("Trying to delete non-existing font."), std::string::npos);
}

TEST_F(FontBuiltinsTest, DynamicTextureSizeStartsAt1024) {
    EXPECT_EQ(CallFontReal("font_get_dynamic_texture_size", {}), 1024);
    call_builtin("font_set_dynamic_texture_size", {512.0});
    EXPECT_EQ(CallFontReal("font_get_dynamic_texture_size", {}), 512);
    // Held to a texture page's side as the built-in variable is.
    ErrorConsoleCapture capture;
    call_builtin("font_set_dynamic_texture_size", {20000.0});
    EXPECT_EQ(CallFontReal("font_get_dynamic_texture_size", {}), 8192);
    EXPECT_NE(capture.console.text.find("20000 is not a texture page's side"), std::string::npos);
}

}  // namespace

namespace {

// A proportional font made from a sprite loaded at run time takes each glyph's width from the
// columns its frame has pixels in (the last column counted as the right edge).
TEST_F(FontBuiltinsTest, ProportionalFontsMeasureEachGlyphByItsPixels) {
    // Frames of 5 x 7: A fully opaque, B opaque in columns 1 and 2, C in column 2 only.
    std::vector<uint8_t> rgba(15 * 7 * 4, 0);
    for (int row = 0; row < 7; ++row)
        for (int column : {0, 1, 2, 3, 4, 6, 7, 12})
            for (int channel = 0; channel < 4; ++channel)
                rgba[(size_t(row) * 15 + size_t(column)) * 4 + size_t(channel)] = 255;
    ASSERT_TRUE(write_png_file("narrow.png", rgba.data(), 15, 7));
    const double sprite = CallFontReal("sprite_add", {"narrow.png", 3.0, 0.0, 0.0, 0.0, 0.0});
    ASSERT_GE(sprite, 0);
    const double font = CallFontReal("font_add_sprite", {sprite, 65.0, 1.0, 1.0});
    ASSERT_GE(font, 0);
    text_set_font(int(font));
    const struct {
        const char* text;
        int width;
    } cases[] = {{"A", 5}, {"B", 2}, {"C", 1}, {"ABC", 8}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(text_measure_width(text.data(), -1, -1), c.width) << c.text;
    }
    text_set_font(-1);
}

}  // namespace
