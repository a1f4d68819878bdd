/*
 * These tests pin down how script strings move between UTF-8 and UTF-16 and how text is searched,
 * split and collected. A C_UTF16String decodes its text into units when it is built, and to_utf8
 * encodes a range of those units back. Where no valid text gives the wanted units, such as lone
 * surrogates, the tests wrap a hand-made unit list in a subclass. The later tests cover the
 * helpers that work on UTF-8 bytes: the separator match, the cursor and the growing buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script_object/js_utf16.h"

namespace {

std::vector<uint16_t> Units(const C_UTF16String& s) {
    return std::vector<uint16_t>(s.units, s.units + s.length);
}

// The range is given in UTF-16 units, not in bytes or characters, so a surrogate pair needs a
// count of 2.
std::string ToUtf8(const C_UTF16String& s, int32_t first, int32_t count) {
    ScriptValue out;
    s.to_utf8(&out, first, count);
    return value_get_text(&out);
}

// Builds a string from units by hand.
struct Built : C_UTF16String {
    // The base starts from an empty text, which leaves its units null, and is then pointed at the
    // vector. The pointer holds as long as storage is not resized.
    explicit Built(std::vector<uint16_t> list) : C_UTF16String("") {
        storage = std::move(list);
        units = storage.data();
        length = int32_t(storage.size());
    }
    // The vector owns the units. This body runs before the base destructor, which therefore finds
    // a null pointer and not the vector's memory.
    ~Built() override { units = nullptr; }
    std::vector<uint16_t> storage;
};

TEST(JsUtf16Test, UnitsOfTexts) {
    struct Case {
        const char* text;
        std::vector<uint16_t> units;
    };
    // The emoji is U+1F600. Less 0x10000 that leaves 0xF600: its top ten bits, 0x3D, give 0xD83D,
    // and its low ten, 0x200, give 0xDE00.
    const Case cases[] = {
        {"", {}},
        {"ab", {'a', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\x7F\xDF\xBF\xEF\xBF\xBF", {0x7F, 0x7FF, 0xFFFF}},
        {"a\xE2\x82", {'a'}},  // a sequence cut short by the end of the text ends it
        {"\xF0\x9F", {}},
    };
    for (const Case& c : cases) {
        C_UTF16String s(c.text);
        EXPECT_EQ(Units(s), c.units) << c.text;
        // An empty result has no array at all, so code must go by length before it reads a unit.
        if (c.units.empty()) {
            EXPECT_EQ(s.units, nullptr);
        }
    }
}

TEST(JsUtf16Test, BackToUtf8) {
    // Four units: x at 0, the pair at 1 and 2, y at 3. Six units from -5 end just before 1, which
    // leaves x alone.
    C_UTF16String emoji("x\xF0\x9F\x98\x80y");
    EXPECT_EQ(ToUtf8(emoji, 0, emoji.length), "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(ToUtf8(emoji, 1, 2), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(emoji, 0, 0), "");
    // A range that passes either end is cut to the string.
    EXPECT_EQ(ToUtf8(emoji, -5, 6), "x");
    EXPECT_EQ(ToUtf8(emoji, 3, 1000), "y");
    EXPECT_EQ(ToUtf8(emoji, 99, 3), "");
    struct Case {
        std::vector<uint16_t> units;
        std::string utf8;
    };
    const Case cases[] = {
        {{0xD83D}, "\xED\xA0\xBD"},                      // a lone high surrogate at the end stands for itself
        {{0xDE00}, "\xED\xB8\x80"},                      // so does a lone low one
        {{0xD83D, 'a'}, "a"},                            // a plain unit drops the held high surrogate
        {{0xD83D, 0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // another high one replaces it
        {{0x7F, 0x7FF, 0xFFFF}, "\x7F\xDF\xBF\xEF\xBF\xBF"},
    };
    for (const Case& c : cases) {
        Built s(c.units);
        EXPECT_EQ(ToUtf8(s, 0, s.length), c.utf8);
    }
}

TEST(JsUtf16Test, LongStringsConvertWithoutAFixedBuffer) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "\xE2\x82\xAC";  // 120,000 bytes
    C_UTF16String s(text.c_str());
    ASSERT_EQ(s.length, 40000);
    EXPECT_EQ(ToUtf8(s, 0, s.length), text);
}

TEST(JsUtf16Test, IndexOf) {
    C_UTF16String hay("abcd");
    struct Case {
        const char* needle;
        int32_t start;
        int32_t expected;
    };
    // The start is clamped to 0 to 4, the length of the text. An empty needle matches where the
    // clamped start falls, so 10 gives 4, and -2 searches from 0.
    const Case cases[] = {{"", 10, 4}, {"", 2, 2},   {"cd", 0, 2},  {"cde", 0, -1}, {"a", 1, -1},
                          {"d", 3, 3}, {"d", 4, -1}, {"bc", -2, 1}, {"abcd", 0, 0}};
    for (const Case& c : cases) {
        C_UTF16String needle(c.needle);
        EXPECT_EQ(hay.index_of(needle, c.start), c.expected) << c.needle << " from " << c.start;
    }
}

TEST(JsUtf16Test, SplitMatch) {
    int32_t end = -1;
    // On a match, end is the offset just past the separator: 1 + 1 = 2.
    EXPECT_TRUE(split_match_text("a,b", 1, ",", &end));
    EXPECT_EQ(end, 2);
    EXPECT_FALSE(split_match_text("a,b", 3, ",", &end));
    EXPECT_FALSE(split_match_text("a,b", 0, ",", &end));
    EXPECT_FALSE(split_match_text("a,b", -1, ",", &end));
    // The b matches, but the text ends before the comma; a partial separator is no match.
    EXPECT_FALSE(split_match_text("a,b", 2, "b,", &end));
    // An empty separator matches even at the end of the text and consumes nothing, so end stays at
    // 3.
    EXPECT_TRUE(split_match_text("a,b", 3, "", &end));
    EXPECT_EQ(end, 3);
}

TEST(JsUtf16Test, CursorStopsAtTheEndOfTheText) {
    // The last byte opens a three-byte sequence, but the terminator follows it. A cursor that
    // trusted the lead byte would step past the array.
    const char text[] = "\xC3\xA9\xF0\x9F\x98\x80z\xE2";
    Utf8Cursor cursor(text);
    EXPECT_EQ(cursor.next(), 0xE9);
    EXPECT_EQ(cursor.next(), 0x1F600);
    EXPECT_EQ(cursor.next(), 'z');
    EXPECT_EQ(cursor.next(), 0);  // the cut sequence ends the text
    EXPECT_LE(cursor.current, cursor.start + cursor.length);
    EXPECT_EQ(cursor.next(), 0);
    EXPECT_LE(cursor.current, cursor.start + cursor.length);
}

TEST(JsUtf16Test, TextBufferGrowsPastItsOldSize) {
    JS_TextBuffer buffer;
    const std::string piece(1000, 'x');
    size_t copied = 0;
    for (int i = 0; i < 40; ++i) copied += buffer.append(piece.c_str());
    // append returns the bytes copied with the terminator, 1001 a piece, while size leaves it out.
    // Forty pieces make 40,040 copied but a size of 40,000, since a new piece overwrites the old
    // terminator.
    EXPECT_EQ(copied, 40u * 1001u);
    EXPECT_EQ(buffer.size(), 40000u);
    // An appended zero does not count towards the size, so the next character takes its place at
    // offset 40,000.
    buffer.append_char('\0');
    buffer.append_char('!');
    EXPECT_EQ(buffer.size(), 40001u);
    EXPECT_EQ(buffer.text()[40000], '!');
}

}  // namespace
