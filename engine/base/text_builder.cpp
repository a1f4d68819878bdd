/*
 * Keeps a NUL-terminated text in a heap block that both appenders enlarge through
 * TextBuilder_Reserve before writing. Growth moves the text to a new block, so pointers into the
 * old buffer die with it.
 */
#include "engine/base/text_builder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/base_report.h"

void TextBuilder_Reserve(TextBuilder* builder, int32_t extra) {
    int32_t capacity = (builder->capacity == 0 ? extra : builder->capacity) * 3 / 2;
    // With capacity 24, length 20 and extra 16 the first rule gives 36 and this one 54, so 54 is
    // taken.
    capacity = std::max(capacity, (builder->length + extra) * 3 / 2);
    auto* buffer = static_cast<char*>(std::calloc(size_t(capacity), 1));
    if (buffer == nullptr) base_out_of_memory(size_t(capacity));
    if (builder->buffer != nullptr) std::memcpy(buffer, builder->buffer, size_t(builder->capacity));
    std::free(builder->buffer);
    builder->buffer = buffer;
    builder->capacity = capacity;
}

bool TextBuilder_Printf(TextBuilder* builder, const char* format, ...) {
    const int32_t format_length = int32_t(std::strlen(format));
    const int32_t wanted = std::max(16, format_length);
    if (builder->capacity - builder->length - 1 < wanted) TextBuilder_Reserve(builder, wanted);
    for (;;) {
        const int32_t room = builder->capacity - builder->length - 1;
        va_list args;
        // Started afresh on each pass, because vsnprintf uses up the argument list.
        va_start(args, format);
        const int written = std::vsnprintf(builder->buffer + builder->length, size_t(room), format, args);
        va_end(args);
        // A negative count is a formatting error that no amount of room mends.
        if (written < 0) {
            builder->buffer[builder->length] = '\0';
            return false;
        }
        // A count equal to room was cut short too, as vsnprintf spends one of the room bytes on
        // the NUL.
        if (written < room) {
            builder->length += written;
            builder->buffer[builder->length] = '\0';
            return true;
        }
        // An empty builder given "%s" and 30 characters starts at capacity 24, fails with room 23,
        // then grows to (0 + 72) * 3 / 2 = 108 and fits.
        TextBuilder_Reserve(builder, builder->capacity + std::max(32, format_length) * 3 / 2);
    }
}

void TextBuilder_Free(TextBuilder* builder) {
    std::free(builder->buffer);
    builder->buffer = nullptr;
    builder->capacity = 0;
    builder->length = 0;
}

void TextBuilder_Append(TextBuilder* builder, const char* text) {
    if (text == nullptr) return;
    const int32_t n = int32_t(std::strlen(text));
    if (builder->capacity - builder->length - 1 < n + 1) TextBuilder_Reserve(builder, n + 1);
    std::memcpy(builder->buffer + builder->length, text, size_t(n) + 1);
    builder->length += n;
}
