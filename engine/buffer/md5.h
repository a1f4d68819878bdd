#pragma once
// The MD5 digest (RFC 1321).

#include <cstddef>
#include <cstdint>

struct MD5Context {
    uint32_t count[2];  // bit count, low then high
    uint32_t state[4];
    uint8_t block[64];
    uint8_t digest[16];
};

void md5_init(MD5Context* context);
void md5_update(MD5Context* context, const uint8_t* bytes, size_t length);
// Pads the message and stores the 16 digest bytes in the context.
void md5_final(MD5Context* context);
// 32 lower-case hexadecimal digits and a NUL, from the first digest byte to the last.
void md5_digest_text(const MD5Context& context, char text[33]);
