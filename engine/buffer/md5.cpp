/*
 * Computes an MD5 digest incrementally. The context carries the bit count, the chaining state and
 * a partly filled 64-byte block between calls, so a message may arrive in pieces of any length.
 * Initialisation must come first, then updates, then the final step, which pads by way of the
 * update function and fills the digest that the text function prints. The state is folded forward
 * each time the block fills.
 */
#include "engine/buffer/md5.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Needs n from 1 to 31, since a shift by 32 would be undefined; kShift holds 4 to 23.
uint32_t rotate_left(uint32_t x, int n) {
    return x << n | x >> (32 - n);
}

void transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    // Words are assembled little-endian whatever the host order. The top byte is cast first
    // because a value of 0x80 or more, promoted to int, would reach the sign bit when shifted by
    // 24.
    for (int i = 0; i < 16; ++i)
        x[i] =
            block[4 * i] | block[4 * i + 1] << 8 | block[4 * i + 2] << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d), k = i;
                break;
            case 1:
                // Each round visits all 16 words in its own order: this one starts 1, 6, 11, the
                // next 5, 8, 11, the last 0, 7, 14.
                f = (d & b) | (~d & c), k = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d, k = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d), k = (7 * i) % 16;
                break;
        }
        const uint32_t next = b + rotate_left(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
}  // namespace

void md5_init(MD5Context* context) {
    std::memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void md5_update(MD5Context* context, const uint8_t* bytes, size_t length) {
    // Bytes already waiting in the block, derived from the bit count, so it must be taken before
    // the count is advanced.
    size_t index = context->count[0] >> 3 & 63;
    const uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(length) * 8;
    context->count[0] = uint32_t(bits);
    context->count[1] = uint32_t(bits >> 32);
    while (length > 0) {
        const size_t n = std::min<size_t>(64 - index, length);
        std::memcpy(context->block + index, bytes, n);
        index += n;
        bytes += n;
        length -= n;
        if (index == 64) {
            transform(context->state, context->block);
            index = 0;
        }
    }
}

void md5_final(MD5Context* context) {
    uint8_t length_bytes[8];
    // The length is saved before padding, because the padding updates advance the count too.
    for (int i = 0; i < 8; ++i) length_bytes[i] = uint8_t(context->count[i / 4] >> (8 * (i % 4)));
    static const uint8_t kPadding[64] = {0x80};
    const size_t index = context->count[0] >> 3 & 63;
    // Padding ends at byte 56 of a block, leaving 8 for the length. With 60 bytes waiting it adds
    // 60, running into a further block; with 56 waiting it adds the full 64.
    md5_update(context, kPadding, index < 56 ? 56 - index : 120 - index);
    md5_update(context, length_bytes, 8);
    for (int i = 0; i < 16; ++i) context->digest[i] = uint8_t(context->state[i / 4] >> (8 * (i % 4)));
}

void md5_digest_text(const MD5Context& context, char text[33]) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = kHex[context.digest[i] >> 4];
        text[2 * i + 1] = kHex[context.digest[i] & 15];
    }
    text[32] = '\0';
}
