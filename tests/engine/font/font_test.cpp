// Fonts from FONT entries, sprite-font rules and the glyph lookup.

#include "engine/font/font.h"

#include <gtest/gtest.h>

#include "engine/font/font_table.h"
#include "tests/engine/font/font_test_support.h"

namespace {

// Loads the plain font before each test. When the load fails, the fatal assertion in SetUp keeps
// the test body from running, but TearDown still empties the font table, so no font leaks into the
// next test. The packed bytes are a member and so outlive the body.
class PackedFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPackedTestFont(TestFontVariant::kPlain, &bytes_)); }
    void TearDown() override { Font_Reset(); }
    CFontPV* font() { return Font_Get(0); }
    std::vector<uint8_t> bytes_;
};

TEST_F(PackedFontTest, EntryFieldsRoundTripThroughThePacker) {
    ASSERT_EQ(Font_Count(), 1);
    CFontPV* f = font();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(Font_GetName(0), "fnt_test");
    EXPECT_STREQ(f->get_name(), "Test Face");
    EXPECT_EQ(f->get_size(), 9);
    EXPECT_TRUE(f->get_bold());
    EXPECT_FALSE(f->get_italic());
    EXPECT_EQ(f->get_first(), 32);
    EXPECT_EQ(f->get_last(), 127);
    EXPECT_EQ(f->charset, 1);
    EXPECT_EQ(f->antialias, 3);  // stored as level + 1
    EXPECT_EQ(f->glyph_sprite, -1);
    EXPECT_EQ(f->pad, 0.0f);
    ASSERT_TRUE(f->has_page);
    EXPECT_EQ(f->page.source_w, 64);
    EXPECT_EQ(f->bitmap_width, 64);
    EXPECT_EQ(f->bitmap_height, 16);
    EXPECT_EQ(f->get_line_height(), 12);  // the tallest glyph
    // With a page present the handle is the address of the page record inside this font, not a
    // texture number; a font without one answers -1.
    EXPECT_EQ(f->get_texture_handle(), reinterpret_cast<intptr_t>(&f->page));
    ASSERT_EQ(f->glyphs.size(), 12u);
    const FontGlyph* a = f->find_glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 5);  // after the space (0 wide) and "#" (5 wide)
    EXPECT_EQ(a->width, 6);
    EXPECT_EQ(a->shift, 7);
    ASSERT_EQ(a->kerning.size(), 2u);
    // Kerning pairs keep the order of the source, so 'C' comes second, after 'B'.
    EXPECT_EQ(a->kerning[1], (std::pair<uint16_t, int16_t>{'C', 2}));
}

TEST_F(PackedFontTest, LookupAndWidthsUseTheShifts) {
    CFontPV* f = font();
    const uint16_t hello[] = {'H', 'e', 'l', 'l', 'o', 0};
    EXPECT_EQ(f->text_width(hello), 22);
    EXPECT_EQ(f->text_width(nullptr), 0);
    const uint16_t empty[] = {0};
    EXPECT_EQ(f->text_width(empty), 0);
    // Missing characters measure 0 when the font has no U+25AF.
    const uint16_t missing[] = {'A', 'Z', 'A', 0};
    // 'A' advances 7 and the missing 'Z' nothing: 7 + 0 + 7 = 14.
    EXPECT_EQ(f->text_width(missing), 14);
    EXPECT_EQ(f->find_glyph('Z'), nullptr);
    EXPECT_EQ(f->get_shift('Z'), 0);
    // Compares addresses, so the lookup must return the stored element itself, and covers the
    // first and last glyph, where a search is easiest to get wrong.
    for (const FontGlyph& g : f->glyphs) {
        ASSERT_EQ(f->find_glyph(g.character), &g);
    }
    EXPECT_EQ(wide_text_length(hello), 5);
}

TEST(FontLookup, MissingCharactersFallBackToTheBoxGlyph) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(LoadPackedTestFont(TestFontVariant::kWithBoxGlyph, &bytes));
    CFontPV* f = Font_Get(0);
    // 9647 is U+25AF. The lookup itself returns the box glyph, so the width below uses its shift:
    // 7 + 9 = 16.
    const FontGlyph* g = f->find_glyph(0x4E00);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->character, 9647);
    const uint16_t text[] = {'A', 0x4E00, 0};
    EXPECT_EQ(f->text_width(text), 16);
    Font_Reset();
}

TEST(FontLookup, GlyphsOutOfOrderAreRefused) {
    std::vector<uint8_t> bytes;
    // Keeps what the loader prints out of the test log. Both captures must be ended again, and
    // their text is dropped because only the refusal counts.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadPackedTestFont(TestFontVariant::kOutOfOrder, &bytes));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    Font_Reset();
}

TEST(FontClear, AnEmptyFontHasTheResetValues) {
    CFontPV f;
    EXPECT_EQ(f.get_size(), 12);
    EXPECT_EQ(f.get_first(), 32);
    EXPECT_EQ(f.get_last(), 128);
    EXPECT_EQ(f.glyph_sprite, -1);
    EXPECT_EQ(f.texture, -1);
    EXPECT_EQ(f.get_texture_handle(), -1);
    EXPECT_EQ(f.get_line_height(), 0);
}

TEST(FontDebug, DefaultFontLayout) {
    uint8_t table[3 * 4] = {255, 2, 7, 13, 14, 32, 11, 15, 0, 0, 5, 14};
    CFontPV f;
    // Both ends of the range count, so 32 to 34 gives three glyphs. The last argument comes back
    // as the texture of the page.
    f.create_debug_font(table, 32, 34, 5);
    EXPECT_STREQ(f.get_name(), "debug");
    EXPECT_EQ(f.get_size(), 10);
    EXPECT_EQ(f.pad, 0.5f);
    EXPECT_EQ(f.get_line_height(), 15);
    ASSERT_EQ(f.glyphs.size(), 3u);
    EXPECT_EQ(f.find_glyph(33)->shift, 11);
    EXPECT_EQ(f.page.texture, 5);
    EXPECT_EQ(f.page.bounding_w, 256);
}

TEST(FontSprite, InvalidSpriteGivesAnEmptyFont) {
    CFontPV f;
    // The sprite index is not kept when it names no sprite: glyph_sprite stays -1.
    f.create_from_sprite(12345, "0123", true, 1);
    EXPECT_TRUE(f.glyphs.empty());
    EXPECT_EQ(f.glyph_sprite, -1);
}

}  // namespace
