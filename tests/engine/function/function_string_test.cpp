/*
 * Checks the string built-ins on ASCII and multi-byte UTF-8 text, then the UTF-8 helpers they
 * share. Script-side positions count characters from 1, while the utf8_ helpers count from 0 and
 * answer -1 or a null pointer for a miss. The byte functions work on raw bytes instead. Positions
 * outside the text are clamped, ignored or answered with an empty text depending on the function,
 * which is what many of the cases pin down.
 */
#include "engine/function/function_string.h"

#include <gtest/gtest.h>

#include "engine/base/utf8_text.h"
#include "tests/engine/function/builtin_call.h"

namespace {

class StringTest : public ErrorCaptureTest {};

// "é" is C3 A9, "€" is E2 82 AC.
const char* const kAccent = "\xC3\xA9";
const char* const kEuro = "\xE2\x82\xAC";

TEST_F(StringTest, LengthsCountCharactersOrBytes) {
    // One, two and three bytes: 3 characters, 6 bytes.
    const std::string s = std::string("a") + kAccent + kEuro;
    EXPECT_EQ(call_real(F_string_length, {s.c_str()}), 3.0);
    EXPECT_EQ(call_real(F_string_byte_length, {s.c_str()}), 6.0);
    EXPECT_EQ(call_real(F_string_length, {""}), 0.0);
}

TEST_F(StringTest, PositionsAndCopies) {
    const std::string s = std::string(kEuro) + "abc";
    EXPECT_EQ(call_real(F_string_pos, {"c", "abc"}), 3.0);
    EXPECT_EQ(call_real(F_string_pos, {"", "abc"}), 0.0);
    EXPECT_EQ(call_real(F_string_pos, {"z", "abc"}), 0.0);
    // The euro sign takes three bytes but counts as one character, so b is at 3 and not at byte 5.
    EXPECT_EQ(call_real(F_string_pos, {"b", s.c_str()}), 3.0);
    // Index 0 is raised to 1, a count past the end is cut ("lo" from index 4), and a start past
    // the end or a count of 0 gives an empty text.
    const struct {
        const char* s;
        double index, count;
        const char* expected;
    } copies[] = {{"hello", 0, 2, "he"}, {"hello", 4, 10, "lo"}, {"hello", 9, 2, ""}, {"hello", 2, 0, ""}};
    for (const auto& c : copies)
        EXPECT_EQ(call_text(F_string_copy, {c.s, c.index, c.count}), c.expected) << c.s << c.index;
    EXPECT_EQ(call_text(F_string_copy, {s.c_str(), 1.0, 2.0}), std::string(kEuro) + "a");
}

TEST_F(StringTest, CharacterAccess) {
    // Index 0 reads the first character, while one past the end gives an empty text.
    EXPECT_EQ(call_text(F_string_char_at, {"abc", 0.0}), "a");
    EXPECT_EQ(call_text(F_string_char_at, {"abc", 4.0}), "");
    const std::string s = std::string("x") + kEuro;
    EXPECT_EQ(call_text(F_string_char_at, {s.c_str(), 2.0}), kEuro);
    EXPECT_EQ(call_real(F_string_ord_at, {s.c_str(), 2.0}), 0x20AC);
    // Past the end the code is -1, which can't be mistaken for a character.
    EXPECT_EQ(call_real(F_string_ord_at, {s.c_str(), 3.0}), -1.0);
    // Bytes are signed: 0xC3 is 195, and 195 - 256 = -61.
    EXPECT_EQ(call_real(F_string_byte_at, {kAccent, 1.0}), -61.0);
    // An index past the end is pulled back to the last byte.
    EXPECT_EQ(call_real(F_string_byte_at, {"abc", 99.0}), double('c'));
    EXPECT_EQ(call_real(F_ord, {kEuro}), 0x20AC);
    EXPECT_EQ(call_real(F_ord, {""}), 0.0);
}

// A long text read character by character, as the save files' cipher reads a line: each access
// walks on from the last one, so the whole walk is linear (from its start each time, a text of this
// length would take hours). A freed text's cursor is forgotten: a new text at the same address is
// walked from its own start.
TEST_F(StringTest, ReadingALongTextInOrderWalksItOnce) {
    std::string bytes;
    // Widths repeat 1, 2, 3 bytes, so the byte offset can't be computed from the character index
    // by a fixed factor. Here i counts from 0; the lambda below counts from 1, hence its shifted
    // remainders.
    for (int i = 0; i < 1000000; ++i) bytes += i % 3 == 0 ? "a" : (i % 3 == 1 ? kAccent : kEuro);
    const ScriptValue text(bytes.c_str());
    // Character i (from 1).
    const auto at = [](int i) { return std::string(i % 3 == 1 ? "a" : (i % 3 == 2 ? kAccent : kEuro)); };
    for (int i = 1; i <= 1000000; ++i) {
        const ScriptValue position = double(i);
        const double code = call_real(F_string_ord_at, {text, position});
        const double expected = i % 3 == 1 ? 'a' : (i % 3 == 2 ? 0xE9 : 0x20AC);
        // Compared by hand with FAIL() so that the first mismatch ends the test instead of logging
        // up to a million failures.
        if (code != expected) FAIL() << "character " << i << " reads " << code;
        // 99991 leaves 1 when divided by 3, so successive samples land on all three character
        // widths. They also mix other position-based reads into the walk, which must not upset it.
        if (i % 99991 == 0) {
            EXPECT_EQ(call_text(F_string_char_at, {text, position}), at(i)) << i;
            EXPECT_EQ(call_text(F_string_copy, {text, position, 2.0}), at(i) + at(i + 1)) << i;
        }
    }
    EXPECT_EQ(call_text(F_string_char_at, {text, 1.0}), "a");  // back to the start
    // The second character starts at byte 1 in one text and at byte 2 in the other, so a stale
    // offset would misread at least one. The literal is split because the hex escape would
    // otherwise swallow the b and c.
    for (const char* other : {"xyz",
                              "\xC3\xA9"
                              "bc"}) {
        const ScriptValue fresh(other);
        EXPECT_EQ(call_real(F_string_ord_at, {fresh, 2.0}), double(utf8_peek(utf8_skip(other, 1)))) << other;
    }
}

TEST_F(StringTest, SetByteAt) {
    EXPECT_EQ(call_text(F_string_set_byte_at, {"abc", 2.0, double('X')}), "aXc");
    // An index beyond the text returns it unchanged and logs one error.
    EXPECT_EQ(call_text(F_string_set_byte_at, {"abc", 4.0, double('X')}), "abc");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "string_set_byte_at : index beyond end of string");
}

TEST_F(StringTest, DeleteAndInsert) {
    const struct {
        double index, count;
        const char* expected;
    } deletes[] = {{3, 0, "hello"}, {3, 10, "he"}, {0, 1, "hello"}, {2, 2, "hlo"}, {6, 1, "hello"}};
    // Unlike string_copy, an index of 0 isn't raised to 1: nothing is deleted. The same goes for
    // index 6, one past the end, while a count that is too large is cut.
    for (const auto& c : deletes)
        EXPECT_EQ(call_text(F_string_delete, {"hello", c.index, c.count}), c.expected) << c.index;
    const std::string s = std::string(kEuro) + kAccent + "z";
    EXPECT_EQ(call_text(F_string_delete, {s.c_str(), 2.0, 1.0}), std::string(kEuro) + "z");
    // Insertion clamps instead: 0 goes to the front and 99 to the end. In the last case, index 2
    // means before the second character, three bytes in.
    EXPECT_EQ(call_text(F_string_insert, {"X", "abc", 0.0}), "Xabc");
    EXPECT_EQ(call_text(F_string_insert, {"X", "abc", 99.0}), "abcX");
    EXPECT_EQ(call_text(F_string_insert, {"X", s.c_str(), 2.0}), std::string(kEuro) + "X" + kAccent + "z");
}

TEST_F(StringTest, CaseMapping) {
    EXPECT_EQ(call_text(F_string_upper, {"abc\xC3\xA9"}), "ABC\xC3\x89");
    EXPECT_EQ(call_text(F_string_lower, {"ABC\xC3\x89"}), "abc\xC3\xA9");
    // Mapping covers letters beyond Latin and isn't a plain ASCII shift.
    EXPECT_EQ(call_text(F_string_upper, {"\xCF\x83"}), "\xCE\xA3");  // Greek sigma
    EXPECT_EQ(call_text(F_string_upper, {"1-?"}), "1-?");
    EXPECT_EQ(call_text(F_string_upper, {"stra\xC3\x9F"
                                         "e"}),
              "STRA\xC3\x9F"
              "E");  // the sharp s has no single capital
}

TEST_F(StringTest, FiltersAndRepeat) {
    // The letter filter keeps ASCII letters alone, so the accented one is dropped.
    EXPECT_EQ(call_text(F_string_letters, {"a1-B2\xC3\xA9"}), "aB");
    EXPECT_EQ(call_text(F_string_digits, {"a1-B2"}), "12");
    EXPECT_EQ(call_text(F_string_lettersdigits, {"a1-B2 "}), "a1B2");
    EXPECT_EQ(call_text(F_string_repeat, {"ab", 3.0}), "ababab");
    EXPECT_EQ(call_text(F_string_repeat, {"ab", 0.0}), "");
    EXPECT_EQ(call_text(F_string_repeat, {"ab", -2.0}), "");
}

TEST_F(StringTest, ReplaceAndCount) {
    EXPECT_EQ(call_text(F_string_replace, {"a-b-c", "-", "+"}), "a+b-c");
    EXPECT_EQ(call_text(F_string_replace_all, {"a-b-c", "-", "+"}), "a+b+c");
    // Matches are taken from the left without overlap, and the replacement isn't searched again:
    // the first two letters become b and the third stays.
    EXPECT_EQ(call_text(F_string_replace_all, {"aaa", "aa", "b"}), "ba");
    EXPECT_EQ(call_text(F_string_replace_all, {"abc", "", "x"}), "abc");
    EXPECT_EQ(call_text(F_string_replace_all, {"", "a", "x"}), "");
    const std::string euros = std::string(kEuro) + "x" + kEuro;
    EXPECT_EQ(call_text(F_string_replace_all, {euros.c_str(), kEuro, "E"}), "ExE");
    // Counting does allow overlap: "aa" starts at positions 1 and 2 of "aaa", so the answer is 2
    // where replace_all would make one replacement.
    EXPECT_EQ(call_real(F_string_count, {"aa", "aaa"}), 2.0);
    EXPECT_EQ(call_real(F_string_count, {kEuro, euros.c_str()}), 2.0);
    EXPECT_EQ(call_real(F_string_count, {"", "abc"}), 0.0);
}

TEST_F(StringTest, HashToNewline) {
    EXPECT_EQ(call_text(F_string_hash_to_newline, {"a#b"}), "a\r\nb");
    // A backslash protects the hash, and both characters stay in the result.
    EXPECT_EQ(call_text(F_string_hash_to_newline, {"a\\#b"}), "a\\#b");
    EXPECT_EQ(call_text(F_string_hash_to_newline, {""}), "");
    // A number is turned into text first.
    EXPECT_EQ(call_text(F_string_hash_to_newline, {12.0}), "12");
}

TEST_F(StringTest, Format) {
    // The total width is 4 + 2 = 6 with the point included, so "3.14" gets two leading spaces.
    EXPECT_EQ(call_text(F_string_format, {3.14159, 4.0, 2.0}), "  3.14");
    EXPECT_EQ(call_text(F_string_format, {"x", 4.0, 2.0}), "x");
    // A negative number of decimals acts like 0.
    EXPECT_EQ(call_text(F_string_format, {2.0, 1.0, -3.0}), "2");
}

TEST_F(StringTest, CharacterCodes) {
    EXPECT_EQ(call_text(F_chr, {65.0}), "A");
    EXPECT_EQ(call_text(F_chr, {0.0}), "");
    // -63 ends in the byte 0xC1, and its low 7 bits are 0x41, the letter A.
    EXPECT_EQ(call_text(F_chr, {-63.0}), "A");  // low 7 bits
    EXPECT_EQ(call_text(F_chr, {double(0x20AC)}), kEuro);
    EXPECT_EQ(call_text(F_chr, {double(0xE9)}), kAccent);
    // The code is cut to 16 bits: 0x1F600 becomes 0xF600, whose UTF-8 form is EF 98 80.
    EXPECT_EQ(call_text(F_chr, {double(0x1F600)}), "\xEF\x98\x80");
    // ansi_char emits the single raw byte, whereas chr would encode the same code as two bytes.
    EXPECT_EQ(call_text(F_ansi_char, {double(0xC3)}), "\xC3");
    EXPECT_EQ(call_text(F_ansi_char, {256.0}), "");
}

TEST(Utf8Text, HelpersNeverReadPastTheEnd) {
    // A three-byte lead cut by the end of the text.
    const char cut[] = {'a', char(0xE2), 0, 'z', 0};
    // The z behind the terminator is a trap: a helper that trusted the lead byte's promised length
    // would step over the zero and reach it. The cut character still counts as one.
    EXPECT_EQ(utf8_length(cut), 2);
    const char* p = cut + 1;
    utf8_next(&p);
    EXPECT_EQ(p, cut + 2);
    // Start 1 counts from 0, and the copy stops at the terminator although five characters are
    // asked for.
    EXPECT_EQ(utf8_substring(cut, 1, 5), "\xE2");
}

TEST(Utf8Text, ComparisonsAndSearch) {
    EXPECT_EQ(utf8_compare_nocase("Hello", "hELLO"), 0);
    EXPECT_NE(utf8_compare_nocase("Hello", "Help"), 0);
    EXPECT_EQ(utf8_compare_n("abcdef", "abcxyz", 3), 0);
    EXPECT_LT(utf8_compare_n("abc", "abd", 3), 0);
    EXPECT_EQ(utf8_find_index("c", "abc"), 2);
    EXPECT_EQ(utf8_find_index("", "abc"), -1);
    const char* path = "dir/sub\\file";
    // Either separator counts, and the later one wins: the backslash at offset 7 over the slash at
    // 3.
    EXPECT_EQ(utf8_find_last_of(path, '\\', '/'), path + 7);
    const std::string wide = std::string("a/") + kEuro + "b";
    EXPECT_EQ(utf8_find_last_of(wide.c_str(), '\\', '/'), wide.c_str() + 1);
    EXPECT_EQ(utf8_find_last_of("abc", '\\', '/'), nullptr);
}

}  // namespace
