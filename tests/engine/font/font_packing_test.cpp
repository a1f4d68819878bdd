// The packer side of the font tests: a small font description packed into a game file.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/data/game_data_format.h"
#include "engine/runner/game_loader.h"
#include "tests/engine/font/font_test_support.h"
#include "tools/packer/game_packer.h"
#include "tools/packer/game_project.h"

namespace {
// Glyph boxes on a 64 x 16 page: every glyph is 1 pixel of the page per unit of width.
struct TestGlyph {
    char16_t character;
    int16_t width, height, shift, offset;
};

// Builds the source font that the variants of LoadPackedTestFont start from. The table is in
// ascending character code, an order the loader insists on, and index 2 is 'A' and index 3 is 'B',
// which the out-of-order variant relies on.
FontResource TestFontResource() {
    FontResource font;
    font.name = "fnt_test";
    font.face = "Test Face";
    font.size = 9;
    font.bold = true;
    font.first = 32;
    font.last = 127;
    font.charset = 1;
    font.antialias = 4;
    font.page.width = 64;
    font.page.height = 16;
    font.page.rgba.assign(64 * 16 * 4, 255);  // opaque white
    // Known boxes: "Hello" measures 6 + 5 + 3 + 3 + 5 = 22.
    const TestGlyph table[] = {{' ', 0, 10, 4, 0}, {'#', 5, 10, 5, 0}, {'A', 6, 12, 7, 0},
                               {'B', 5, 12, 6, 0}, {'C', 5, 12, 6, 0}, {'H', 6, 12, 6, 0},
                               {'d', 5, 12, 5, 0}, {'e', 5, 10, 5, 0}, {'l', 2, 12, 3, 1},
                               {'o', 5, 10, 5, 0}, {'r', 3, 10, 4, 0}, {'w', 6, 10, 7, 0}};
    // Running left edge: each box starts where the previous one ends, so '#' is at 0, 'A' at 5 and
    // 'B' at 11. The widths add up to 53, which fits the 64 pixel page; a wider table needs a
    // wider page.
    int16_t x = 0;
    for (const TestGlyph& t : table) {
        FontGlyphSource glyph;
        glyph.character = uint16_t(t.character);
        glyph.x = x;
        glyph.y = 0;
        glyph.width = t.width;
        glyph.height = t.height;
        glyph.shift = t.shift;
        glyph.offset = t.offset;
        if (t.character == 'A') glyph.kerning = {{'B', -1}, {'C', 2}};
        x = int16_t(x + t.width);
        font.glyphs.push_back(glyph);
    }
    return font;
}

std::vector<uint8_t> PackFonts(std::vector<FontResource> fonts) {
    GameProject project;
    project.header.projectName = "FontTest";
    project.header.windowWidth = 240;
    project.header.windowHeight = 320;
    project.fonts = std::move(fonts);
    return PackGame(project);
}
}  // namespace

bool LoadPackedTestFont(TestFontVariant variant, std::vector<uint8_t>* bytes) {
    FontResource font = TestFontResource();
    if (variant == TestFontVariant::kWithBoxGlyph) {
        // Code 9647 is higher than every code in the table, so appending the box glyph keeps the
        // order ascending.
        FontGlyphSource box;
        box.character = 9647;
        box.width = 4;
        box.height = 8;
        box.shift = 9;
        font.glyphs.push_back(box);
    } else if (variant == TestFontVariant::kOutOfOrder) {
        // Puts 'B' before 'A', which is enough to break the ascending order.
        std::swap(font.glyphs[2], font.glyphs[3]);
    } else if (variant == TestFontVariant::kNoAdvance) {
        for (FontGlyphSource& glyph : font.glyphs) glyph.shift = 0;
    }
    *bytes = PackFonts({font});
    // The first pass runs before the dispatch on the same bytes, and the result of the dispatch
    // alone decides what the caller sees.
    chunk_first_pass(bytes->data(), bytes->size());
    return chunk_dispatch(bytes->data(), bytes->size());
}

TEST(FontPacking, EntryLeavesRoomForTheCodeTable) {
    const std::vector<uint8_t> bytes = PackFonts({TestFontResource()});
    const std::string text(bytes.begin(), bytes.end());
    // The search is case-sensitive, so the project name "FontTest" cannot match the tag.
    const size_t at = text.find("FONT");
    ASSERT_NE(at, std::string::npos);
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 4, 4);
    // Checked before the length is used to step back from the end of the entry to the table.
    ASSERT_GE(length, gamedata::kFontCodeTableSize + 4);
    // The code table maps 'a' to itself and 200 to '?'.
    const uint8_t* table = bytes.data() + at + 8 + length - gamedata::kFontCodeTableSize;
    EXPECT_EQ(table[2 * 'a'], 'a');
    EXPECT_EQ(table[2 * 200], '?');
}
