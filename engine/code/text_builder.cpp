/*
 * Appends text to a heap buffer that grows by about half and stays NUL-terminated; length leaves
 * the NUL out.
 */
#include "engine/code/text_builder.h"

#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"

int text_builder_free(ScriptTextBuilder* builder) {
    MemFree(builder->data);
    builder->data = nullptr;
    builder->capacity = 0;
    builder->length = 0;
    return 0;
}

char* text_builder_reserve(ScriptTextBuilder* builder, int32_t n) {
    // One byte is always kept spare. An empty builder asked for 6 gets 9; with length 5, asking
    // for 6 more finds 3 free and grows to 13.
    if (builder->capacity - builder->length - 1 < n) {
        int64_t capacity = (builder->capacity != 0 ? int64_t(builder->capacity) : int64_t(n)) * 3 / 2;
        const int64_t needed = int64_t(n) + builder->length;
        if (capacity < needed) capacity = needed * 3 / 2;
        // Rounding down can leave no spare byte: 1 * 3 / 2 is 1, so this makes it 2.
        if (capacity < needed + 1) capacity = needed + 1;
        auto* data = static_cast<char*>(MemAlloc(size_t(capacity), "Files/Code/VM_Exec", 0, true));
        if (data == nullptr) return nullptr;
        if (builder->data != nullptr) std::memcpy(data, builder->data, size_t(builder->capacity));
        MemFree(builder->data);
        builder->data = data;
        builder->capacity = int32_t(capacity);
    }
    return builder->data + builder->length;
}

// The text must not point into the builder's own data, which a growth frees.
ScriptTextBuilder* text_builder_append(ScriptTextBuilder* builder, const char* text) {
    if (text == nullptr) return builder;
    const int32_t length = int32_t(std::strlen(text));
    char* end = text_builder_reserve(builder, length + 1);
    if (end == nullptr) return builder;
    std::memcpy(end, text, size_t(length) + 1);
    builder->length += length;
    return builder;
}

ScriptTextBuilder* text_builder_append_int(ScriptTextBuilder* builder, int32_t n) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", n);
    return text_builder_append(builder, text);
}
