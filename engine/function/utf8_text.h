#pragma once
// UTF-8 text read without validation: a character is 1, 2 or 3 bytes decided by the lead byte and
// code points are 16-bit.

#include <cstdint>

// The character at *text; *text moves past it. A terminating 0 is returned without moving.
uint16_t utf8_next(const char** text);
// Number of characters before the terminating 0.
int utf8_length(const char* text);
