/*
 * Decodes UTF-8 one character at a time; utf8_length steps with utf8_next, so its count is the
 * number of characters a reader gets before the 0.
 */
#include "engine/function/utf8_text.h"

namespace {
// Bytes of the character whose lead byte is given; never past a terminating 0.
int SequenceLength(const unsigned char* p) {
    int n = (p[0] & 0x80) == 0 ? 1 : (p[0] & 0xE0) == 0xC0 ? 2 : 3;
    for (int i = 1; i < n; ++i)
        if (p[i] == 0) return i;
    return n;
}
}  // namespace

uint16_t utf8_next(const char** text) {
    const auto* p = reinterpret_cast<const unsigned char*>(*text);
    if (p[0] == 0) return 0;
    const int n = SequenceLength(p);
    // The lead byte's marker bits are masked off and each following byte adds six: 0xC3 0xA9 gives
    // 0x03 << 6 | 0x29 = 0xE9.
    uint16_t code = 0;
    if (n == 1)
        code = p[0];
    else if (n == 2)
        code = uint16_t((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    else
        code = uint16_t((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    *text += n;
    return code;
}

int utf8_length(const char* text) {
    if (text == nullptr) return 0;
    int count = 0;
    const char* p = text;
    while (*p != 0) {
        utf8_next(&p);
        ++count;
    }
    return count;
}
