#pragma once
// Base64 text (RFC 4648 alphabet, "=" padding, no line breaks) over plain byte blocks.

#include <cstddef>
#include <cstdint>

// Output size that base64_encode_bytes needs for `length` bytes: 4 × ceil(length / 3) + 1.
constexpr size_t base64_encoded_size(size_t length) {
    return 4 * ((length + 2) / 3) + 1;
}

// Writes the text of the bytes and a NUL into output (base64_encoded_size(length) bytes).
void base64_encode_bytes(const uint8_t* bytes, size_t length, char* output);

// Decodes the NUL-terminated text into output, writing at most capacity - 1 bytes in all (the
// NUL included, when nul is set and room is left). Stops at the first "=", at the first character
// outside the alphabet (white space included) and at the end of the text. Gives no length back.
void base64_decode_bytes(const char* text, size_t capacity, uint8_t* output, bool nul);

// How many bytes base64_decode_bytes gives for the text (with room enough).
size_t base64_decoded_length(const char* text);
