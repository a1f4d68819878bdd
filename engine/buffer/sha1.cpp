/*
 * Computes a SHA-1 digest byte by byte. Input collects in a 64-byte block that is folded into five
 * digest words when full, while a 64-bit length is kept in two halves. Asking for the result pads
 * the message once and closes the context to further input; the text function only prints the
 * words, so the result has to be requested first.
 */
#include "engine/buffer/sha1.h"

#include <cstring>

namespace {
uint32_t sha1_rotate_left(uint32_t x, int n) {
    return x << n | x >> (32 - n);
}

void process_block(SHA1Context* context) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* p = context->block + 4 * t;
        w[t] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // Each new word depends on earlier ones, so the schedule is filled in ascending order.
    for (int t = 16; t < 80; ++t) w[t] = sha1_rotate_left(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = context->digest[0], b = context->digest[1], c = context->digest[2], d = context->digest[3],
             e = context->digest[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20)
            f = (b & c) | (~b & d), k = 0x5A827999;
        else if (t < 40)
            f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (t < 60)
            f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else
            f = b ^ c ^ d, k = 0xCA62C1D6;
        const uint32_t temp = sha1_rotate_left(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = sha1_rotate_left(b, 30);
        b = a;
        a = temp;
    }
    context->digest[0] += a;
    context->digest[1] += b;
    context->digest[2] += c;
    context->digest[3] += d;
    context->digest[4] += e;
    // Input and padding both rely on this reset to start the next block at byte 0.
    context->block_index = 0;
}

// Expects at most 63 bytes waiting, which holds because full blocks are processed at once. With 55
// waiting, the marker brings the index to 56 and the length still fits; with 56 it becomes 57, so
// this block is zero-filled and processed and the length goes into a second one.
void pad_message(SHA1Context* context) {
    context->block[context->block_index++] = 0x80;
    if (context->block_index > 56) {
        while (context->block_index < 64) context->block[context->block_index++] = 0;
        process_block(context);
    }
    while (context->block_index < 56) context->block[context->block_index++] = 0;
    // Both length halves are stored big-endian, high half first.
    for (int i = 0; i < 4; ++i) {
        context->block[56 + i] = uint8_t(context->length_high >> (24 - 8 * i));
        context->block[60 + i] = uint8_t(context->length_low >> (24 - 8 * i));
    }
    process_block(context);
}
}  // namespace

void sha1_reset(SHA1Context* context) {
    std::memset(context, 0, sizeof *context);
    context->digest[0] = 0x67452301;
    context->digest[1] = 0xEFCDAB89;
    context->digest[2] = 0x98BADCFE;
    context->digest[3] = 0x10325476;
    context->digest[4] = 0xC3D2E1F0;
}

void sha1_input(SHA1Context* context, const uint8_t* bytes, size_t length) {
    // An empty call returns before the state check, so it never marks the context corrupted, even
    // with null bytes.
    if (length == 0) return;
    if (context->computed || context->corrupted || bytes == nullptr) {
        context->corrupted = true;
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        context->block[context->block_index++] = bytes[i];
        context->length_low += 8;
        // The low half grows in steps of 8 and so wraps to exactly 0, after 2^29 bytes; only then
        // is the high half incremented.
        if (context->length_low == 0 && ++context->length_high == 0) {
            context->corrupted = true;  // longer than 2^64 - 1 bits
            return;
        }
        if (context->block_index == 64) process_block(context);
    }
}

bool sha1_result(SHA1Context* context) {
    if (context->corrupted) return false;
    if (!context->computed) {
        pad_message(context);
        // Clears the leftover message bytes and length; the digest words stay for later calls.
        std::memset(context->block, 0, sizeof context->block);
        context->length_low = context->length_high = 0;
        context->computed = true;
    }
    return true;
}

void sha1_digest_text(const SHA1Context& context, char text[41]) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Shifts run from 28 down to 0, so each word prints its highest nibble first.
    for (int word = 0; word < 5; ++word)
        for (int nibble = 0; nibble < 8; ++nibble)
            text[8 * word + nibble] = kHex[context.digest[word] >> (28 - 4 * nibble) & 15];
    text[40] = '\0';
}
