/*
 * Converts data structures to hexadecimal text and back. A writer puts a version word, the counts
 * and one record per value into a CStream and returns its hex form. A reader decodes the text,
 * lets open_record choose the record layout, checks the counts against the bytes left and fills
 * the slots in place. Arrays recurse through read_value and read_array, limited by a depth and by
 * one budget per read. Maps also accept a compact text form, and they are emptied before the text
 * is examined; the other structures keep their contents when the version word is refused.
 */
#include "engine/support/ds_text_form.h"

#include <cstring>

#include "engine/base/memory_manager.h"
#include "engine/code/consoles.h"
#include "engine/code/ds_key_hash.h"
#include "engine/support/ds_grid.h"
#include "engine/support/ds_list.h"
#include "engine/support/ds_map.h"
#include "engine/support/ds_mutex.h"
#include "engine/support/ds_priority.h"
#include "engine/support/ds_queue.h"
#include "engine/support/ds_stack.h"
#include "engine/support/stream.h"

namespace {

// A text of the stream as a std::string; false when the stream holds none.
bool read_text(CStream& stream, std::string* text) {
    char* read = stream.ReadString();
    if (read == nullptr) return false;
    *text = read;
    MemFree(read);
    return true;
}

std::string hex_text(const CStream& stream) {
    char* hex = stream.ToHex();
    // A null from ToHex gives an empty text, as a std::string must not be built from null.
    std::string text = hex != nullptr ? hex : "";
    MemFree(hex);
    return text;
}

// In the current layout the payload depends on the kind. A legacy record holds a kind, a real and
// a text regardless of kind. The older layout reads payloads for reals, strings and arrays alone.
enum ReadMode { kCurrent = 0, kLegacy = 1, kOlder = 2 };

// Arrays nested deeper than this are read as undefined, so a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// Every value record holds at least its 4-byte kind word; a count beyond the bytes left (with some
// slack for texts that end early) is refused.
constexpr int64_t kCountSlack = 4096;

bool plausible_count(const CStream& stream, int64_t count) {
    // With 400 bytes left, up to 100 + 4096 = 4196 records are accepted; a negative count is
    // refused.
    return count >= 0 && count <= (stream.GetSize() - stream.GetPosition()) / 4 + kCountSlack;
}

// Array rows and elements a whole read may still allocate (nested arrays share one allowance, so
// every level cannot claim the rest of the text again).
struct ReadBudget {
    int64_t slots;

    // Takes the whole count or nothing, so a refused request leaves the allowance for smaller ones
    // that follow. Callers pass positive counts; a negative one would raise the allowance.
    bool take(int64_t count) {
        if (count > slots) return false;
        slots -= count;
        return true;
    }
};

ReadBudget budget_for(const CStream& stream) {
    // Readers call this after the top-level slots exist, so the allowance is spent on array rows
    // and elements alone.
    return {(stream.GetSize() - stream.GetPosition()) / 4 + kCountSlack};
}

void refuse(const char* builtin) {
    DebugConsole.Output("%s: the text is not a valid saved data structure; refused\n", builtin);
}

void write_value(CStream& stream, const ScriptValue& value) {
    // The kind word goes first, because the reader needs it to know which payload follows.
    stream.WriteInteger(int32_t(value.kind));
    switch (value.kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            stream.WriteReal(value.real);
            break;
        case VALUE_STRING:
            stream.WriteString(value_get_text(&value));
            break;
        case VALUE_ARRAY: {
            const SharedArray* record = value.array;
            // An array without a record is written as 0 rows. Otherwise each row carries its own
            // length, so rows may differ: {1, 2} and {} become 2, then 2 with two records, then 0.
            const int32_t rows = record != nullptr ? record->row_count : 0;
            stream.WriteInteger(rows);
            for (int32_t r = 0; r < rows; ++r) {
                const ArrayRow& row = record->rows[r];
                stream.WriteInteger(row.length);
                for (int32_t c = 0; c < row.length; ++c) write_value(stream, row.items[c]);
            }
            break;
        }
        case VALUE_PTR:
            stream.WriteInt64(value.i64);
            break;
        case VALUE_UNDEFINED:
            break;
        case VALUE_INT32:
            stream.WriteInteger(value.i32);
            break;
        case VALUE_INT64:
            stream.WriteInt64(value.i64);
            break;
        default:
            // The kind word is already in the stream without a payload. The current reader takes
            // no payload for an unknown kind either, so the records after it stay aligned.
            DebugConsole.Output("Attempting to WriteValue for unsupported type %d\n", int32_t(value.kind));
            break;
    }
}

void set_text(ScriptValue* value, const std::string& text, bool present) {
    // Passing null keeps an absent text distinct from a present but empty one.
    if (present)
        text_set(value, text.c_str());
    else
        text_set(value, nullptr);
}

// Declared ahead because read_array and read_value call each other.
void read_value(CStream& stream, ScriptValue* value, ReadMode mode, int depth, ReadBudget& budget);

void read_array(CStream& stream, ScriptValue* value, ReadMode mode, int depth, ReadBudget& budget) {
    value->i64 = 0;
    value->kind = VALUE_ARRAY;
    value->array = shared_array_new(value);
    SharedArray* record = value->array;
    const int32_t rows = stream.ReadInteger();
    // Any refusal here leaves an array with no rows. The budget is tested last, so it is charged
    // just for a count that has passed the other checks.
    if (record == nullptr || rows <= 0 || !plausible_count(stream, rows) || depth >= kMaxDepth ||
        !budget.take(rows))
        return;
    record->rows =
        static_cast<ArrayRow*>(MemAlloc(sizeof(ArrayRow) * size_t(rows), "Files/Code/Code_Main", 0, true));
    if (record->rows == nullptr) return;
    record->row_count = rows;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t length = stream.ReadInteger();
        // A refused length skips this row and keeps the indexes of the others. Rows and elements
        // draw on the same budget: 3 rows of 10 elements cost 3 + 30 = 33 slots.
        if (length <= 0 || !plausible_count(stream, length) || !budget.take(length)) continue;
        auto* items = static_cast<ScriptValue*>(
            MemAlloc(sizeof(ScriptValue) * size_t(length), "Files/Code/Code_Main", 0, true));
        // Running out of memory ends the array but keeps the rows read so far.
        if (items == nullptr) return;
        record->rows[r].items = items;
        record->rows[r].length = length;
        for (int32_t c = 0; c < length; ++c) read_value(stream, &items[c], mode, depth + 1, budget);
    }
}

void read_value(CStream& stream, ScriptValue* value, ReadMode mode, int depth, ReadBudget& budget) {
    // Starting from undefined gives a defined result on the paths below that return without
    // storing anything.
    value_set_undefined(value);
    const uint32_t kind = uint32_t(stream.ReadInteger());
    std::string text;
    switch (mode) {
        case kLegacy: {
            // The real and the text are both consumed whatever the kind is, since skipping one
            // would misplace the next record. Kinds other than string end up as reals.
            const double x = stream.ReadReal();
            const bool present = read_text(stream, &text);
            if (kind == VALUE_STRING)
                set_text(value, text, present);
            else
                value_set_real(value, x);
            return;
        }
        case kOlder:
            switch (kind) {
                case VALUE_REAL:
                    return value_set_real(value, stream.ReadReal());
                case VALUE_STRING: {
                    const bool present = read_text(stream, &text);
                    return set_text(value, text, present);
                }
                case VALUE_ARRAY:
                    return read_array(stream, value, mode, depth, budget);
                // Other kinds keep their kind with a zero payload where that is a valid value.
                case VALUE_PTR:
                case VALUE_INT32:
                case VALUE_INT64:
                case VALUE_NULL:
                case VALUE_BOOL:
                    // Nothing after the kind word is consumed, so the next record starts right
                    // behind it.
                    value->kind = kind;
                    return;
                default:
                    return;
            }
        // The payload sizes must match write_value case by case; a difference in one would shift
        // the reading of the records that follow.
        case kCurrent:
            switch (kind) {
                case VALUE_REAL:
                case VALUE_BOOL:
                    value->real = stream.ReadReal();
                    value->kind = kind;
                    return;
                case VALUE_STRING: {
                    const bool present = read_text(stream, &text);
                    return set_text(value, text, present);
                }
                case VALUE_ARRAY:
                    return read_array(stream, value, mode, depth, budget);
                case VALUE_PTR:
                case VALUE_INT64:
                    value->i64 = stream.ReadInt64();
                    value->kind = kind;
                    return;
                case VALUE_UNDEFINED:
                    return;
                case VALUE_INT32:
                    value->i32 = stream.ReadInteger();
                    value->kind = kind;
                    return;
                default:
                    DebugConsole.Output("Attempting to ReadValue for unsupported type %d\n", int32_t(kind));
                    return;
            }
    }
}

// Decodes the text and checks the version word; the read mode, or -1 when the text is another's.
int open_record(CStream& stream, const char* text, int32_t older, int32_t current, bool legacy,
                const char* builtin) {
    stream.FromHex(text);
    const int32_t version = stream.ReadInteger();
    // Each structure has its own pair of version words, so a list text starting with 302 is
    // refused by the stack reader, which accepts 101 and 102.
    if (version != older && version != current) {
        refuse(builtin);
        return -1;
    }
    // The caller's flag outranks the version word, but the word must still be one of the two
    // accepted.
    if (legacy) return kLegacy;
    return version == older ? kOlder : kCurrent;
}

}  // namespace

std::string ds_list_write_text(const CDS_List& list) {
    CStream stream;
    stream.WriteInteger(302);
    stream.WriteInteger(list.size());
    for (int32_t i = 0; i < list.size(); ++i) write_value(stream, list.values()[i]);
    return hex_text(stream);
}

std::string ds_map_write_text(const CDS_Map& map) {
    // The lock spans the count and the walk, so the number written matches the records that follow
    // it.
    DsLock lock;
    CStream stream;
    stream.WriteInteger(402);
    stream.WriteInteger(map.size());
    for (const DsMapNode* node = map.first(); node != nullptr; node = map.next(node)) {
        write_value(stream, node->key);
        write_value(stream, node->value);
    }
    return hex_text(stream);
}

std::string ds_stack_write_text(const CDS_Stack& stack) {
    CStream stream;
    stream.WriteInteger(102);
    stream.WriteInteger(stack.size());
    // Written from the bottom up, so reading by index puts the last record back on top.
    for (int32_t i = 0; i < stack.size(); ++i) write_value(stream, stack.values()[i]);
    return hex_text(stream);
}

std::string ds_queue_write_text(const CDS_Queue& queue) {
    CStream stream;
    stream.WriteInteger(202);
    // Tail comes before head, and the reader relies on that order. With head 2, tail 5 and
    // capacity 16 all 16 slots are written, which keeps both indexes valid after reading.
    stream.WriteInteger(queue.tail_index());
    stream.WriteInteger(queue.head_index());
    stream.WriteInteger(queue.capacity());
    for (int32_t i = 0; i < queue.capacity(); ++i) write_value(stream, queue.values()[i]);
    return hex_text(stream);
}

std::string ds_priority_write_text(const CDS_Priority& priority) {
    CStream stream;
    stream.WriteInteger(502);
    stream.WriteInteger(priority.size());
    // All priorities come first and then all values, so the reader needs two passes in the same
    // order.
    for (int32_t i = 0; i < priority.size(); ++i) write_value(stream, priority.priorities()[i]);
    for (int32_t i = 0; i < priority.size(); ++i) write_value(stream, priority.values()[i]);
    return hex_text(stream);
}

std::string ds_grid_write_text(const CDS_Grid& grid) {
    CStream stream;
    stream.WriteInteger(602);
    stream.WriteInteger(grid.width());
    stream.WriteInteger(grid.height());
    // Cells go column by column: a grid 2 wide and 3 high is written as (0,0), (0,1), (0,2),
    // (1,0), (1,1), (1,2).
    for (int32_t x = 0; x < grid.width(); ++x)
        for (int32_t y = 0; y < grid.height(); ++y) write_value(stream, *grid.cell(x, y));
    return hex_text(stream);
}

void ds_list_read_text(CDS_List& list, const char* text, bool legacy) {
    CStream stream;
    const int mode = open_record(stream, text, 301, 302, legacy, "ds_list_read");
    // Returning before the clear keeps the list's old contents when the version word does not
    // match.
    if (mode < 0) return;
    list.clear();
    const int32_t size = stream.ReadInteger();
    // The old contents are gone by now, so a refused count does not bring them back.
    if (!plausible_count(stream, size) || !list.reset_exact(size)) return refuse("ds_list_read");
    ReadBudget budget = budget_for(stream);
    for (int32_t i = 0; i < size; ++i) read_value(stream, &list.values()[i], ReadMode(mode), 0, budget);
}

void ds_stack_read_text(CDS_Stack& stack, const char* text, bool legacy) {
    CStream stream;
    const int mode = open_record(stream, text, 101, 102, legacy, "ds_stack_read");
    if (mode < 0) return;
    stack.clear();
    const int32_t size = stream.ReadInteger();
    // The plausibility test runs before reset_exact, so a huge count in a short text does not lead
    // to a huge allocation.
    if (!plausible_count(stream, size) || !stack.reset_exact(size)) return refuse("ds_stack_read");
    ReadBudget budget = budget_for(stream);
    for (int32_t i = 0; i < size; ++i) read_value(stream, &stack.values()[i], ReadMode(mode), 0, budget);
}

void ds_queue_read_text(CDS_Queue& queue, const char* text, bool legacy) {
    CStream stream;
    const int mode = open_record(stream, text, 201, 202, legacy, "ds_queue_read");
    if (mode < 0) return;
    queue.clear();
    const int32_t tail = stream.ReadInteger();
    const int32_t head = stream.ReadInteger();
    const int32_t capacity = stream.ReadInteger();
    // The indexes must satisfy 0 <= head <= tail <= capacity, since the size is tail minus head
    // and both address the block. Tail 5, head 2 and capacity 16 give three live values.
    if (head < 0 || head > tail || tail > capacity || !plausible_count(stream, capacity) ||
        !queue.reset_exact(tail, head, capacity))
        return refuse("ds_queue_read");
    ReadBudget budget = budget_for(stream);
    for (int32_t i = 0; i < capacity; ++i) read_value(stream, &queue.values()[i], ReadMode(mode), 0, budget);
}

void ds_priority_read_text(CDS_Priority& priority, const char* text, bool legacy) {
    CStream stream;
    const int mode = open_record(stream, text, 501, 502, legacy, "ds_priority_read");
    if (mode < 0) return;
    priority.clear();
    const int32_t size = stream.ReadInteger();
    if (!plausible_count(stream, size) || !priority.reset_exact(size)) return refuse("ds_priority_read");
    // One budget serves both passes, so arrays among the priorities reduce what the values may
    // allocate.
    ReadBudget budget = budget_for(stream);
    for (int32_t i = 0; i < size; ++i)
        read_value(stream, &priority.priorities()[i], ReadMode(mode), 0, budget);
    for (int32_t i = 0; i < size; ++i) read_value(stream, &priority.values()[i], ReadMode(mode), 0, budget);
}

void ds_grid_read_text(CDS_Grid& grid, const char* text, bool legacy) {
    CStream stream;
    const int mode = open_record(stream, text, 601, 602, legacy, "ds_grid_read");
    if (mode < 0) return;
    grid.reset_exact(0, 0);
    const int32_t width = stream.ReadInteger();
    const int32_t height = stream.ReadInteger();
    // Both signs are tested because -2 by -3 would give a plausible 6. The product is taken in 64
    // bits: 65536 by 65536 is 4294967296, which does not fit in 32 bits.
    if (width < 0 || height < 0 || !plausible_count(stream, int64_t(width) * height) ||
        !grid.reset_exact(width, height))
        return refuse("ds_grid_read");
    ReadBudget budget = budget_for(stream);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) read_value(stream, grid.cell(x, y), ReadMode(mode), 0, budget);
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // A character that is no hexadecimal digit counts as 0 instead of stopping the read.
    return 0;
}

bool field_end(char c) {
    // Treating the terminator as a field end keeps the scan inside the text when a separator is
    // missing.
    return c == '\0' || c == ':' || c == ',';
}

// Reads one compact field from text[*pos] into a value: hexadecimal text bytes, or a double's 16
// hexadecimal digits, most significant first (digits past 16 are ignored).
void compact_field(const char* text, size_t* pos, bool is_string, ScriptValue* value) {
    const size_t start = *pos;
    while (!field_end(text[*pos])) ++*pos;
    const size_t length = *pos - start;
    if (is_string) {
        std::string bytes;
        bytes.reserve(length / 2);
        // Two digits make one byte, and an odd last digit is dropped: "414" gives "A".
        for (size_t i = 0; i + 1 < length; i += 2)
            bytes.push_back(char(hex_value(text[start + i]) << 4 | hex_value(text[start + i + 1])));
        text_set(value, bytes.c_str());
        return;
    }
    uint64_t bits = 0;
    // Fewer than 16 digits fill the low bits. The full "3FF0000000000000" gives 1.0.
    for (size_t i = 0; i < length && i < 16; ++i) bits = bits << 4 | uint64_t(hex_value(text[start + i]));
    double x;
    // Copying the bytes reinterprets the bits as a double, where a cast would convert the
    // integer's value.
    std::memcpy(&x, &bits, sizeof x);
    value_set_real(value, x);
}

void read_compact(CDS_Map& map, const char* text) {
    size_t pos = 0;
    for (;;) {
        // The flag character's own code is tested. The digits '0' to '3' carry their value in the
        // two low bits, so "1:61:3FF0000000000000" stores the text key "a" with the real 1.
        const int flags = static_cast<unsigned char>(text[pos]);
        // The next character is read just when this one is not the terminator. Stopping here keeps
        // the entries already inserted.
        if (flags == 0 || text[pos + 1] != ':') return;
        pos += 2;
        ScriptValue key, value;
        compact_field(text, &pos, (flags & 1) != 0, &key);
        if (text[pos] != ':') return;
        ++pos;
        compact_field(text, &pos, (flags & 2) != 0, &value);
        map.insert_unchecked(&key, &value);
        // A comma announces another entry; anything else ends the read after this entry was
        // stored.
        if (text[pos] != ',') return;
        ++pos;
    }
}

}  // namespace

void ds_map_read_text(CDS_Map& map, const char* text) {
    DsLock lock;
    map.clear();
    // The tests run in this order so that text[1] is not read past the end of an empty text.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return;
    // A colon cannot occur in hexadecimal text, so one in second place identifies the compact
    // form.
    if (text[1] == ':') return read_compact(map, text);
    CStream stream;
    // The chosen mode serves just as a pass or fail here; texts of version 401 and 402 are both
    // read with the current layout below.
    if (open_record(stream, text, 401, 402, false, "ds_map_read") < 0) return;
    const int32_t count = stream.ReadInteger();
    if (!plausible_count(stream, count)) return refuse("ds_map_read");
    ReadBudget budget = budget_for(stream);
    for (int32_t i = 0; i < count; ++i) {
        // Fresh locals per entry keep a key or value from carrying over into the next one.
        ScriptValue key, value;
        read_value(stream, &key, kCurrent, 0, budget);
        read_value(stream, &value, kCurrent, 0, budget);
        map.add(&key, &value);
    }
}
