#pragma once
// The SHA-1 digest (RFC 3174).

#include <cstddef>
#include <cstdint>

struct SHA1Context {
    uint32_t digest[5];
    uint32_t length_low;  // message length in bits
    uint32_t length_high;
    uint8_t block[64];
    int block_index;
    bool computed;
    bool corrupted;
};

void sha1_reset(SHA1Context* context);
// Input after the result was computed, or to a corrupted context, marks it corrupted and is ignored.
void sha1_input(SHA1Context* context, const uint8_t* bytes, size_t length);
// False for a corrupted context; otherwise pads once (later calls keep the digest) and gives true.
bool sha1_result(SHA1Context* context);
// 40 lower-case hexadecimal digits and a NUL, eight per digest word from the first to the last.
void sha1_digest_text(const SHA1Context& context, char text[41]);
