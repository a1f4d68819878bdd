#pragma once
// Growable text on the general heap (not the memory manager), used by the frame profiler.

#include <cstdint>

struct TextBuilder {
    char* buffer = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;
};

// Grows the buffer to 3/2 of its capacity (of extra when empty), or to 3/2 of (length + extra)
// when that is larger.
void TextBuilder_Reserve(TextBuilder* builder, int32_t extra);
// Appends formatted text; false (nothing appended) when the text cannot be formatted.
bool TextBuilder_Printf(TextBuilder* builder, const char* format, ...) __attribute__((format(printf, 2, 3)));
void TextBuilder_Free(TextBuilder* builder);
// Appends a text (nothing for null), growing the buffer when fewer than length + 1 bytes are free.
void TextBuilder_Append(TextBuilder* builder, const char* text);
