// Line breaking, measuring and alignment of texts with a font of known glyph boxes.

#include "engine/font/graphics_text.h"

#include <gtest/gtest.h>

#include "engine/graphics/embedded_images.h"

#include <string>

#include "engine/font/font.h"
#include "engine/font/font_table.h"
#include "tests/engine/font/font_test_support.h"

namespace {

// Copies line k up to its terminating zero into a string that the test macros can compare and
// print.
std::u16string Line(const TStringList& lines, int k) {
    std::u16string s;
    for (const uint16_t* p = lines.line(k); *p != 0; ++p) s.push_back(char16_t(*p));
    return s;
}

// Takes the text by value because the breaker wants a writable buffer; the case tables stay
// unchanged. The lines are copied out before the list goes out of scope.
std::vector<std::u16string> Break(std::string text, int limit) {
    TStringList lines;
    text_break_lines(text.data(), limit, &lines);
    std::vector<std::u16string> out;
    for (int k = 0; k < lines.count(); ++k) out.push_back(Line(lines, k));
    return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadPackedTestFont(TestFontVariant::kPlain, &bytes_));
        // Has to follow the load: an index without a font is replaced by -1, and the tests would
        // then measure with the default font.
        text_set_font(0);
    }
    void TearDown() override {
        text_reset_state();
        Font_Reset();
    }
    std::vector<uint8_t> bytes_;
};

// A limit of -1 turns width breaking off. A CR LF or LF CR pair counts as one break, a break at
// the very end adds no empty line, and a backslash makes '#' an ordinary character.
TEST_F(TextLayoutTest, UnlimitedModeBreaksAtLineEnds) {
    struct Case {
        std::string text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"A\nB", {u"A", u"B"}},          {"A\r\nB", {u"A", u"B"}},  {"A\n\rB", {u"A", u"B"}},
        {"A\n\nB", {u"A", u"", u"B"}},   {"A\n", {u"A"}},           {"", {}},
        {"A#B", {u"A", u"B"}},           {"A\\#B", {u"A#B"}},       {"\r\nB", {u"", u"B"}},
        {"A\r\n\nB", {u"A", u"", u"B"}}, {"\xC3\xA9", {u"\u00e9"}}, {"\xE4\xB8\x80x", {u"\u4e00x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, -1), c.lines) << c.text;
}

// When a character passes the limit, the line ends at a space and that one space is dropped. With
// limit 25, "AB" and three spaces measure 13 + 12 = 25 and fit, 'C' makes 31, and the next line
// keeps the two remaining spaces.
TEST_F(TextLayoutTest, WidthModeBreaksAtSpaces) {
    // "Hello w" measures 22 + 4 + 7 = 33; "Hello wo" 38; "Hel" 14.
    struct Case {
        std::string text;
        int limit;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"Hello world", 33, {u"Hello", u"world"}},
        {"Hello world", 14, {u"Hello", u"world"}},  // overlong words stay whole
        {"Hello world", 1000, {u"Hello world"}},
        {"A\nB", 1000, {u"A\nB"}},  // a line feed is an ordinary character here
        {"A#B", 1000, {u"A", u"B"}},
        {"Hello", 0, {}},
        {"AB   CD", 25, {u"AB", u"  CD"}},  // AB = 13, spaces 4 each, C 6: the break falls inside
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.limit), c.lines) << c.text << " / " << c.limit;
}

// Height is (lines - 1) * separation + line height, where separation -1 means the line height:
// three lines at 20 give 2 * 20 + 12 = 52. Width is that of the widest line after breaking, so
// "world" with 24 beats "Hello" with 22.
TEST_F(TextLayoutTest, WidthsAndHeights) {
    struct Case {
        std::string text;
        int separation, limit, width, height;
    };
    const Case cases[] = {
        {"Hello", -1, -1, 22, 12}, {"A#B#C", -1, -1, 7, 36},         // line height 12, three lines
        {"A#B#C", 20, -1, 7, 52},  {"Hello world", -1, 33, 24, 24},  // "world" is the wider line
        {"", -1, -1, 0, 0},        {"Hello", -1, 0, 0, 0},          {"AB#Hello", 5, -1, 22, 17},
    };
    for (const Case& c : cases) {
        // One copy per call, since both functions take writable text and the second must not
        // depend on what the first leaves behind.
        std::string a = c.text, b = c.text;
        EXPECT_EQ(text_measure_width(a.data(), c.separation, c.limit), c.width) << c.text;
        EXPECT_EQ(text_measure_height(b.data(), c.separation, c.limit), c.height) << c.text;
    }
}

TEST_F(TextLayoutTest, AlignmentValuesOutsideTheRangeBecomeZero) {
    text_set_halign(2);
    EXPECT_EQ(text_get_halign(), 2);
    // Starting from 2 shows that 3 is neither ignored nor clamped to the nearest valid value; both
    // would leave 2.
    text_set_halign(3);
    EXPECT_EQ(text_get_halign(), 0);
    text_set_valign(-1);
    EXPECT_EQ(text_get_valign(), 0);
    text_set_valign(1);
    EXPECT_EQ(text_get_valign(), 1);
}

TEST(TextFont, InvalidFontFallsBackToTheDefaultFont) {
    // Empties the font table first, so that index 7 surely names no font.
    Font_Reset();
    text_set_font(7);
    EXPECT_EQ(text_get_font(), -1);
    CFontPV* font = text_call_font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, text_default_font());
    EXPECT_STREQ(font->get_name(), "debug");
    EXPECT_EQ(font->get_first(), 32);
    EXPECT_EQ(font->get_last(), 136);
    EXPECT_EQ(font->get_shift(' '), kDebugFontGlyphW);
    EXPECT_EQ(font->get_shift('A'), kDebugFontGlyphW);
    EXPECT_EQ(font->get_line_height(), 13);
    std::string text = "A#B#C";
    EXPECT_EQ(text_measure_height(text.data(), -1, -1), 39);
    text = "A#B#C";
    // The same height rule with the line height of the default font: 2 * 20 + 13 = 53.
    EXPECT_EQ(text_measure_height(text.data(), 20, -1), 53);
    // Drops the default font, so the pointer held in font must not be used from here on.
    text_shutdown();
    EXPECT_EQ(text_default_font(), nullptr);
}

}  // namespace
