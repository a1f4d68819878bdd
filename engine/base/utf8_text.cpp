/*
 * Decodes, encodes, measures, searches and edits zero-terminated UTF-8 text by character. The
 * walks rest on char_bytes, which gives 0 at the end of the text and otherwise the step to the
 * next character, while utf8_next turns that step into a code point and utf8_put is its inverse.
 * Positions are therefore found by walking from the start, at a cost linear in the index. The
 * state kept between calls is g_base.utf8_cursor, which utf8_skip_remembered moves and
 * utf8_cursor_forget clears.
 */
#include "engine/base/utf8_text.h"

#include "engine/base/base_state.h"

#include <cctype>
#include <cstring>

namespace {

inline uint8_t byte_at(const char* p) {
    return static_cast<uint8_t>(*p);
}

// Bytes the character at p takes, never past the terminating zero.
inline int char_bytes(const char* p) {
    // Bit 0x20 of a non-ASCII lead picks the size: 0xC3 gives 2 and 0xE2 gives 3.
    const uint8_t lead = byte_at(p);
    if (lead == 0) return 0;
    int size = lead < 0x80 ? 1 : ((lead & 0x20) != 0 ? 3 : 2);
    // A zero inside the expected bytes shortens the character, so stepping by the result lands on
    // the terminator and not beyond it.
    for (int i = 1; i < size; ++i)
        if (p[i] == 0) return i;
    return size;
}

// std::tolower is only defined for values that fit an unsigned char (or EOF), so larger code
// points pass through unchanged.
inline int lower_ascii(uint16_t c) {
    return c < 0x80 ? std::tolower(c) : c;
}

}  // namespace

uint16_t utf8_peek(const char* text) {
    const char* cursor = text;
    return utf8_next(&cursor);
}

uint16_t utf8_next(const char** cursor) {
    const char* p = *cursor;
    const int size = char_bytes(p);
    const uint8_t lead = byte_at(p);
    uint16_t code = 0;
    // The cursor is left alone at the end of the text, so further calls keep returning 0 and never
    // step past the terminator.
    if (size == 0) return 0;
    if (lead < 0x80) {
        code = lead;
    } else if ((lead & 0x20) == 0) {
        // Bytes C3 A9 give 0x03 << 6 | 0x29 = 0xE9; a missing second byte counts as zero bits.
        code = static_cast<uint16_t>(((lead & 0x1F) << 6) | (size > 1 ? (byte_at(p + 1) & 0x3F) : 0));
    } else {
        // Bytes E2 82 AC give 0x2000 | 0x80 | 0x2C = 0x20AC.
        code = static_cast<uint16_t>(((lead & 0x0F) << 12) | (size > 1 ? (byte_at(p + 1) & 0x3F) << 6 : 0) |
                                     (size > 2 ? (byte_at(p + 2) & 0x3F) : 0));
    }
    *cursor = p + size;
    return code;
}

// The limits must match the branches of utf8_put, which writes exactly this many bytes.
int utf8_char_size(uint16_t code) {
    return code < 0x80 ? 1 : (code < 0x800 ? 2 : 3);
}

void utf8_put(char** cursor, uint16_t u) {
    auto* p = reinterpret_cast<unsigned char*>(*cursor);
    if (u < 0x80) {
        *p++ = static_cast<unsigned char>(u);
    } else if (u < 0x800) {
        *p++ = static_cast<unsigned char>(0xC0 | ((u >> 6) & 0x1F));
        *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else {
        *p++ = static_cast<unsigned char>(0xE0 | ((u >> 12) & 0x0F));
        *p++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
    *cursor = reinterpret_cast<char*>(p);
}

void utf8_append(std::string& out, uint16_t code) {
    char bytes[4];
    char* cursor = bytes;
    utf8_put(&cursor, code);
    out.append(bytes, size_t(cursor - bytes));
}

int utf8_length(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    for (int size; (size = char_bytes(text)) != 0; text += size) ++count;
    return count;
}

int utf8_compare_nocase(const char* a, const char* b) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (;;) {
        const char* na = a;
        const char* nb = b;
        const uint16_t ca = utf8_next(&na);
        const uint16_t cb = utf8_next(&nb);
        // The test folds case but the result does not: "abc" against "ABD" stops at c and D and
        // gives 99 - 68 = 31. When both texts end together the result is 0.
        if (ca == 0 || cb == 0 || lower_ascii(ca) != lower_ascii(cb)) return int(ca) - int(cb);
        a = na;
        b = nb;
    }
}

int utf8_compare_n(const char* a, const char* b, int n) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    // With n at 0 or below nothing is read and the texts count as equal.
    while (n > 0) {
        const uint16_t ca = utf8_next(&a);
        const uint16_t cb = utf8_next(&b);
        if (ca == 0 || cb == 0 || ca != cb) return int(ca) - int(cb);
        --n;
    }
    return 0;
}

const char* utf8_find(const char* text, const char* needle) {
    if (text == nullptr || needle == nullptr) return nullptr;
    // An empty needle has length 0 and so matches at the first character of a non-empty text,
    // unlike in utf8_find_index.
    const int n = utf8_length(needle);
    for (int size; (size = char_bytes(text)) != 0; text += size)
        if (utf8_compare_n(text, needle, n) == 0) return text;
    return nullptr;
}

int utf8_find_index(const char* needle, const char* text) {
    if (needle == nullptr || text == nullptr || *needle == 0 || *text == 0) return -1;
    const int n = utf8_length(needle);
    int index = 0;
    for (int size; (size = char_bytes(text)) != 0; text += size, ++index)
        if (utf8_compare_n(text, needle, n) == 0) return index;
    return -1;
}

const char* utf8_find_last_of(const char* text, uint16_t c1, uint16_t c2) {
    if (text == nullptr) return nullptr;
    const char* p = text + std::strlen(text);
    while (p > text) {
        --p;
        // Stepping back one byte may land inside a character, so continuation bytes (10xxxxxx) are
        // passed until its lead byte is reached.
        if ((byte_at(p) & 0x80) != 0)
            while (p > text && (byte_at(p) & 0xC0) == 0x80) --p;
        const uint16_t c = utf8_peek(p);
        if (c == c1 || c == c2) return p;
    }
    return nullptr;
}

const char* utf8_skip(const char* text, int index) {
    if (text == nullptr) return "";
    for (int size; index > 0 && (size = char_bytes(text)) != 0; text += size) --index;
    return text;
}

const char* utf8_skip_remembered(const char* text, int index) {
    if (text == nullptr) return "";
    // The remembered position serves only the same address and an index not before it; otherwise
    // the walk restarts at character 0.
    if (index < 0) index = 0;
    // Characters are not walked backwards: their size is known from the lead byte only.
    if (g_base.utf8_cursor.text != text || index < g_base.utf8_cursor.index)
        g_base.utf8_cursor = {text, 0, text};
    int walked = g_base.utf8_cursor.index;
    const char* at = g_base.utf8_cursor.at;
    for (int size; walked < index && (size = char_bytes(at)) != 0; at += size) ++walked;
    // On a short text this stores the characters really walked, not the requested index, so that
    // index and address stay a matching pair.
    g_base.utf8_cursor.index = walked;
    g_base.utf8_cursor.at = at;
    return at;
}

void utf8_cursor_forget(const char* text) {
    if (text != nullptr && g_base.utf8_cursor.text == text) g_base.utf8_cursor = {};
}

std::string utf8_substring(const char* text, int start, int count) {
    return utf8_prefix(utf8_skip(text, start < 0 ? 0 : start), count);
}

std::string utf8_prefix(const char* text, int count) {
    if (text == nullptr) return {};
    const char* end = text;
    for (int size; count > 0 && (size = char_bytes(end)) != 0; end += size) --count;
    return std::string(text, size_t(end - text));
}

void utf8_delete_chars(char* text, int position, int count) {
    if (text == nullptr) return;
    const int p = position - 1;
    const int n = utf8_length(text);
    if (p < 0 || p >= n || count <= 0) return;
    // For "hello", position 2 and count 9, p is 1 and count drops to 4, which leaves "h".
    if (count > n - p) count = n - p;
    char* from = const_cast<char*>(utf8_skip(text, p));
    const char* rest = utf8_skip(from, count);
    char* out = from;
    // The tail is decoded and written again further left; reading starts at least one character
    // ahead of writing.
    for (int i = n - p - count; i > 0; --i) utf8_put(&out, utf8_next(&rest));
    *out = 0;
}

std::string utf8_replace(const char* text, const char* needle, const char* replacement, bool all) {
    if (text == nullptr) text = "";
    if (replacement == nullptr) replacement = "";
    std::string out;
    const char* q = text;
    const char* r = text;
    const int needle_length = utf8_length(needle);
    while (*q != 0) {
        const int i = utf8_find_index(needle, q);
        if (i < 0) break;
        const char* match = utf8_skip(r, i);
        out.append(r, size_t(match - r));
        out.append(replacement);
        // The search goes on in the source behind the match, so inserted text is never searched:
        // "aaa" with "aa" replaced by "b" gives "ba".
        r = utf8_skip(match, needle_length);
        q = r;
        if (!all) break;
    }
    out.append(r);
    return out;
}

uint16_t ord_direct(const char* text) {
    return text == nullptr ? 0 : utf8_peek(text);
}
