#pragma once
// Trimmed text copies.

// Stores in *destination a new copy (memory manager) of text without the bytes at either end whose
// value as a signed byte is 32 or less (blanks, control characters and every byte from 0x80 up); a
// copy already held in *destination is freed first. The text must not be null.
void text_trim_copy(char** destination, const char* text);
