#pragma once
// Growable NUL-terminated text through the memory manager, used by error reports and value text.

#include <cstdint>

struct ScriptTextBuilder {
    char* data;
    int32_t capacity;
    int32_t length;
};

int text_builder_free(ScriptTextBuilder* builder);
// Makes room for n more bytes and returns the current end.
char* text_builder_reserve(ScriptTextBuilder* builder, int32_t n);
ScriptTextBuilder* text_builder_append(ScriptTextBuilder* builder, const char* text);
ScriptTextBuilder* text_builder_append_int(ScriptTextBuilder* builder, int32_t n);
