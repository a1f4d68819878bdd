/*
 * Turns a script value into text by appending pieces to a caller's growing buffer. value_to_text
 * picks the form by kind, and append_array calls back into it for the items, so nested arrays
 * recurse. Stamps and a chain of open arrays, both kept in g_code.value_text, stop an array that
 * contains itself from recursing forever. math_value_to_new_text runs the whole process on a
 * scratch buffer and returns a copy cut to size.
 */
#include "engine/code/value_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/code_state.h"
#include "engine/code/error_channel.h"

namespace {

// The chain runs from the innermost open array outwards, through links that live in the stack
// frames of append_array.
bool on_print_path(const SharedArray* record) {
    for (const PrintPath* p = g_code.value_text.print_path; p != nullptr; p = p->up)
        if (p->record == record) return true;
    return false;
}

void append_real(char** cursor, char** start, int* capacity, double x) {
    // The largest doubles have 309 digits before the point, so sign, decimals and NUL still fit.
    char text[400];
    if (std::isnan(x)) {
        text_buffer_append(cursor, start, capacity, "NaN");
        return;
    }
    // The range test must precede the cast, because converting an out-of-range double to long long
    // is undefined. The upper bound is exclusive since 2^63 itself does not fit. 3.0 prints as "3"
    // and 2.5 as "2.50"; infinities fail the test and reach the last format.
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
        const long long n = static_cast<long long>(x);
        if (static_cast<double>(n) == x) {
            std::snprintf(text, sizeof(text), "%lld", n);
            text_buffer_append(cursor, start, capacity, text);
            return;
        }
    }
    std::snprintf(text, sizeof(text), "%.2f", x);
    text_buffer_append(cursor, start, capacity, text);
}

// One row holding 1 and 2 prints as "{ { 1,2 },  }", since the last row also gets its comma. A
// null or skipped record prints as "{  }".
void append_array(char** cursor, char** start, int* capacity, SharedArray* record, uint32_t stamp) {
    text_buffer_append(cursor, start, capacity, "{ ");
    // A mark at or above base_stamp means the array was already met since the base was last
    // raised. The path test is needed as well, because raising the base makes the marks of
    // enclosing arrays look old.
    if (record != nullptr && record->visit_mark < g_code.value_text.base_stamp && !on_print_path(record)) {
        record->visit_mark = stamp;
        const PrintPath path = {record, g_code.value_text.print_path};
        g_code.value_text.print_path = &path;
        for (int32_t r = 0; r < record->row_count; ++r) {
            text_buffer_append(cursor, start, capacity, "{ ");
            const ArrayRow& row = record->rows[r];
            for (int32_t c = 0; c < row.length; ++c) {
                if (c > 0) {
                    text_buffer_append(cursor, start, capacity, ",");
                    // Lets an array printed before the comma print again after it. If the outer
                    // array has stamp 1, its first item A stamp 2 and A's single number stamp 3,
                    // the base becomes 3 and A's mark of 2 no longer blocks it.
                    g_code.value_text.base_stamp = g_code.value_text.stamp_counter;
                }
                value_to_text(cursor, start, capacity, &record->rows[r].items[c]);
            }
            text_buffer_append(cursor, start, capacity, " }, ");
        }
        // The link is a local of this call, so it must be unhooked before returning.
        g_code.value_text.print_path = path.up;
    }
    text_buffer_append(cursor, start, capacity, " }");
}

}  // namespace

void text_buffer_append(char** cursor, char** start, int* capacity, const char* text) {
    if (text == nullptr) return;
    const int length = int(std::strlen(text));
    // Taken before the block can move, because the old cursor means nothing in a new block.
    const int used = *start != nullptr ? int(*cursor - *start) : 0;
    if (*capacity < used + length + 1) {
        int grown = *capacity * 2;
        // Doubling may not be enough for a long text, and gives 0 for an empty buffer. With
        // capacity 256, 250 used and 10 to add, 261 are needed and 512 are requested.
        if (grown < used + length + 2) grown = used + length + 2;
        auto* block = static_cast<char*>(MemRealloc(*start, size_t(grown), "Files/Code/Code_Main", 891));
        // The three cells stay unchanged and this piece of text is dropped.
        if (block == nullptr) return;
        *start = block;
        *capacity = grown;
        *cursor = block + used;
    }
    // Copies the NUL too, but the cursor stops on it, so the next append overwrites it.
    std::memcpy(*cursor, text, size_t(length) + 1);
    *cursor += length;
}

void value_to_text(char** cursor, char** start, int* capacity, const ScriptValue* value) {
    const uint32_t stamp = ++g_code.value_text.stamp_counter;
    // Only the outermost call starts a new base; nested calls must keep it, or arrays already met
    // would look unvisited.
    if (g_code.value_text.text_depth == 0) g_code.value_text.base_stamp = stamp;
    ++g_code.value_text.text_depth;
    char text[64];
    switch (value->kind_of()) {
        case VALUE_REAL:
            append_real(cursor, start, capacity, value->real);
            break;
        case VALUE_STRING:
            text_buffer_append(cursor, start, capacity, value_get_text(value));
            break;
        case VALUE_ARRAY:
            append_array(cursor, start, capacity, value->array, stamp);
            break;
        case VALUE_PTR:
            std::snprintf(text, sizeof(text), "%p", value->ptr);
            text_buffer_append(cursor, start, capacity, text);
            break;
        case VALUE_UNDEFINED:
            text_buffer_append(cursor, start, capacity, "undefined");
            break;
        case VALUE_OBJECT:
            // A script object prints through its "toString"; without the object runtime only
            // the null object has a text.
            if (value->object == nullptr) text_buffer_append(cursor, start, capacity, "null");
            break;
        case VALUE_INT32:
            std::snprintf(text, sizeof(text), "%d", value->i32);
            text_buffer_append(cursor, start, capacity, text);
            break;
        case VALUE_INT64:
            std::snprintf(text, sizeof(text), "%" PRId64, value->i64);
            text_buffer_append(cursor, start, capacity, text);
            break;
        case VALUE_BOOL:
            text_buffer_append(cursor, start, capacity, value->real == 0.0 ? "0" : "1");
            break;
        case VALUE_UNSET:
            runtime_error("STRING argument is unset");
            break;
        default:
            break;
    }
    --g_code.value_text.text_depth;
}

namespace {
const char* const kMathSourceFile = "Files/Function/Function_Math";
}  // namespace

char* math_value_to_new_text(const ScriptValue* value) {
    char* start = static_cast<char*>(MemAlloc(256, kMathSourceFile, __LINE__, true));
    char* cursor = start;
    // Capacity 0 after a failed allocation sends the first append to MemRealloc instead of writing
    // through a null cursor.
    int capacity = start != nullptr ? 256 : 0;
    value_to_text(&cursor, &start, &capacity, value);
    if (start == nullptr) return nullptr;
    // Measured from the updated cells, as the block may have moved while growing.
    const size_t length = size_t(cursor - start);
    char* text = static_cast<char*>(MemAlloc(length + 1, kMathSourceFile, __LINE__, false));
    if (text != nullptr) std::memcpy(text, start, length + 1);
    MemFree(start);
    return text;
}
