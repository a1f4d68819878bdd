/*
 * Narrows a text from both ends and stores the rest in a fresh block.
 */
#include "engine/base/text_trim.h"

#include <cstring>

#include "engine/base/memory_manager.h"

namespace {
bool is_trimmed(char c) {
    return static_cast<signed char>(c) <= 32;
}
}  // namespace

void text_trim_copy(char** destination, const char* text) {
    // The old copy goes first, so text must not point into it.
    MemFree(*destination);
    const char* start = text;
    const char* end = text + std::strlen(text);
    while (start < end && is_trimmed(*start)) ++start;
    while (end > start && is_trimmed(end[-1])) --end;
    const size_t length = size_t(end - start);
    // A text of blanks only still takes one byte and yields "", not null.
    auto* copy = static_cast<char*>(MemAlloc(length + 1, __FILE__, __LINE__, false));
    std::memcpy(copy, start, length);
    copy[length] = '\0';
    *destination = copy;
}
