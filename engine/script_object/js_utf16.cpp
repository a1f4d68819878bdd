/*
 * Converts between zero-terminated UTF-8 and UTF-16 code units, and searches and compares texts.
 * C_UTF16String runs Utf8Cursor over the text twice, first to size the unit array and then to fill
 * it, so both passes must count alike. The way back goes through utf16_to_utf8, which joins
 * surrogate pairs and hands code points to put_code_point. Code point 0 is the cursor's end mark,
 * so the loops stop at it.
 */
#include "engine/script_object/js_utf16.h"

#include <algorithm>
#include <cstring>

#include "engine/base/memory_manager.h"

// Null becomes an empty text. current and length are initialised from start, so start must stay
// declared before them.
Utf8Cursor::Utf8Cursor(const char* text)
    : start(text != nullptr ? text : ""), current(start), length(std::strlen(start)) {}

int32_t Utf8Cursor::next() {
    const auto* p = reinterpret_cast<const uint8_t*>(current);
    const uint8_t lead = p[0];
    if (lead == 0) return 0;
    int follow = 0;
    int32_t code = 0;
    if ((lead & 0x80) == 0) {
        code = lead;
    } else if ((lead & 0x20) == 0) {
        code = lead & 0x1F, follow = 1;
    } else if ((lead & 0x10) == 0) {
        // The bits left beside the length marker begin the code: E2 82 AC starts with 0x2, and two
        // more bytes of six bits each make it 0x20AC.
        code = lead & 0x0F, follow = 2;
    } else {
        code = lead & 0x07, follow = 3;
    }
    for (int i = 1; i <= follow; ++i) {
        if (p[i] == 0) {
            // Cut short by the end of the text: the text ends here.
            current += i;
            return 0;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    current += 1 + follow;
    return code;
}

C_UTF16String::C_UTF16String(const char* text) {
    Utf8Cursor count_pass(text);
    int32_t count = 0;
    for (int32_t code; (code = count_pass.next()) != 0;) count += code > 0xFFFF ? 2 : 1;
    // An empty text allocates nothing: units stays null and length 0, which the destructor and the
    // range clamping allow for.
    if (count == 0) return;
    units = static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * size_t(count), __FILE__, __LINE__, true));
    std::memset(units, 0, sizeof(uint16_t) * size_t(count));
    length = count;
    Utf8Cursor fill(text);
    int32_t at = 0;
    for (int32_t code; (code = fill.next()) != 0 && at < count;) {
        if (code <= 0xFFFF) {
            units[at++] = uint16_t(code);
        } else if (at + 1 < count) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00. The second line can mask code itself because the
            // subtraction leaves the low ten bits alone.
            units[at++] = uint16_t(0xD800 | (((code - 0x10000) >> 10) & 0x3FF));
            units[at++] = uint16_t(0xDC00 | (code & 0x3FF));
        }
    }
}

C_UTF16String::~C_UTF16String() {
    if (units != nullptr) MemFree(units);
}

namespace {

void put_code_point(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x200000) {
        out.push_back(char(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

bool is_high(uint16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low(uint16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string utf16_to_utf8(const uint16_t* units, int32_t count) {
    std::string out;
    // Three bytes per unit is the most needed, as a pair takes four bytes for two units, so out
    // does not have to grow again.
    out.reserve(size_t(count > 0 ? count : 0) * 3);
    for (int32_t i = 0; i < count; ++i) {
        uint16_t unit = units[i];
        if (!is_high(unit)) {
            // A low surrogate with no high one before it also lands here and is written as three
            // bytes.
            put_code_point(out, unit);
            continue;
        }
        // A held high surrogate: a low one completes it, another high one replaces it, a plain unit
        // drops it; at the end of the range it stands for itself.
        for (;;) {
            if (i + 1 >= count) {
                put_code_point(out, unit);
                break;
            }
            const uint16_t next = units[++i];
            if (is_low(next)) {
                put_code_point(out, 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(next) - 0xDC00));
                break;
            }
            if (!is_high(next)) {
                put_code_point(out, next);
                break;
            }
            unit = next;
        }
    }
    return out;
}

void C_UTF16String::to_utf8(ScriptValue* out, int32_t first, int32_t count) const {
    // The units of the range that lie inside the string.
    const int64_t range_end = int64_t(first) + (count > 0 ? count : 0);
    // With length 10, first -2 and count 5 the range ends at 3, so units 0 to 2 are taken.
    // Clamping the end from begin upwards keeps the count from going negative.
    const int32_t begin = std::clamp(first, 0, length);
    const int32_t end = int32_t(std::clamp<int64_t>(range_end, begin, length));
    const std::string text = utf16_to_utf8(units + begin, end - begin);
    text_set(out, text.c_str());
}

int32_t C_UTF16String::index_of(const C_UTF16String& needle, int32_t start) const {
    if (needle.length == 0) return std::min(start, length);
    if (start < 0) start = 0;
    if (start >= length) return -1;
    for (int32_t p = start; p + needle.length <= length; ++p) {
        if (std::memcmp(units + p, needle.units, sizeof(uint16_t) * size_t(needle.length)) == 0) return p;
    }
    return -1;
}

bool split_match_text(const char* s, int32_t q, const char* r, int32_t* end_index) {
    if (s == nullptr || r == nullptr) return false;
    return split_match_text(s, std::strlen(s), q, r, std::strlen(r), end_index);
}

bool split_match_text(const char* s, size_t s_length, int32_t q, const char* r, size_t r_length,
                      int32_t* end_index) {
    if (s == nullptr || r == nullptr || q < 0) return false;
    // Comes before memcmp so that the comparison stays inside s: with 4 bytes in s, q 3 and a
    // 2-byte r, 4 is less than 5 and there is no match.
    if (s_length < size_t(q) + r_length) return false;
    if (std::memcmp(s + q, r, r_length) != 0) return false;
    if (end_index != nullptr) *end_index = q + int32_t(r_length);
    return true;
}

size_t JS_TextBuffer::append(const char* text) {
    if (text == nullptr) return 0;
    const size_t length = std::strlen(text);
    text_.append(text, length);
    return length + 1;
}

void JS_TextBuffer::append_char(char c) {
    // A stored zero would make text() seem to end early while size() went on counting.
    if (c != '\0') text_.push_back(c);
}
