#pragma once
// Growable NUL-terminated text.

#include <cstdint>

struct TextBuilder {
    char* data;
    int32_t capacity;
    int32_t length;
};

int text_builder_free(TextBuilder* builder);
// Makes room for n more bytes and returns the current end.
char* text_builder_reserve(TextBuilder* builder, int32_t n);
TextBuilder* text_builder_append(TextBuilder* builder, const char* text);
TextBuilder* text_builder_append_int(TextBuilder* builder, int32_t n);
