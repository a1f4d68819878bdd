/*
 * Converts bytes to Base64 text and back through 24-bit groups, each holding three bytes or four
 * 6-bit values. The encoder looks values up in kAlphabet, and sextet is the reverse mapping that
 * both the decoder and the length count use to find where the text stops.
 */
#include "engine/buffer/base64.h"

namespace {
// A character's index is its 6-bit value, so the order must agree with sextet.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of an alphabet character, -1 for anything else.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

void base64_encode_bytes(const uint8_t* bytes, size_t length, char* output) {
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Bytes 4D 61 6E form 0x4D616E, which splits into 19, 22, 5, 46 and is written as "TWFu".
        const uint32_t group = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int k = 0; k < 4; ++k) *output++ = kAlphabet[group >> (18 - 6 * k) & 63];
    }
    if (const size_t rest = length - i; rest > 0) {
        // Missing bytes count as zero: the single byte 4D gives 19 and 16, hence "TQ==".
        const uint32_t group = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        *output++ = kAlphabet[group >> 18 & 63];
        *output++ = kAlphabet[group >> 12 & 63];
        *output++ = rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        *output++ = '=';
    }
    *output = '\0';
}

void base64_decode_bytes(const char* text, size_t capacity, uint8_t* output, bool nul) {
    if (capacity == 0 || output == nullptr) return;
    const size_t room = capacity - 1;
    size_t written = 0;
    uint32_t group = 0;
    int count = 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        const int value = sextet(*p);
        if (value < 0) break;
        group = group << 6 | uint32_t(value);
        if (++count < 4) continue;
        for (int k = 0; k < 3 && written < room; ++k) output[written++] = uint8_t(group >> (16 - 8 * k));
        group = 0;
        count = 0;
    }
    // A final 2 or 3 characters give 1 or 2 bytes; a single one gives none.
    if (count >= 2) {
        // Moves the bits to where a full group has them: "TQ" gives 0x4D0, shifted by 12 to
        // 0x4D0000, whose top byte is 4D.
        group <<= 6 * (4 - count);
        for (int k = 0; k < count - 1 && written < room; ++k)
            output[written++] = uint8_t(group >> (16 - 8 * k));
    }
    if (nul && written < room) output[written] = '\0';
}

size_t base64_decoded_length(const char* text) {
    size_t characters = 0;
    for (const char* p = text; p != nullptr && *p != '\0' && sextet(*p) >= 0; ++p) ++characters;
    const size_t rest = characters % 4;
    // Six characters give 3 bytes for the full group and 1 for the remaining two.
    return characters / 4 * 3 + (rest >= 2 ? rest - 1 : 0);
}
