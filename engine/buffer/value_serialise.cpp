#include "engine/buffer/value_serialise.h"

#include "engine/base/memory_manager.h"
#include "engine/buffer/ibuffer.h"
#include "engine/code/consoles.h"
#include "engine/code/value_conversions.h"
#include "engine/code/variable_list.h"
#include "engine/code/variable_names.h"

namespace {

// Deeper nesting than this is refused rather than read with unbounded recursion.
constexpr int kMaxNesting = 1000;

void write_s32(IBuffer* buffer, int32_t n) {
    ScriptValue v;
    v.kind = VALUE_INT32;
    v.i32 = n;
    buffer->Write(BUFFER_S32, &v);
}

void write_u64(IBuffer* buffer, int64_t n) {
    ScriptValue v;
    v.kind = VALUE_INT64;
    v.i64 = n;
    buffer->Write(BUFFER_U64, &v);
}

void write_f64(IBuffer* buffer, double x) {
    ScriptValue v(x);
    buffer->Write(BUFFER_F64, &v);
}

bool read_s32(IBuffer* buffer, int32_t* n) {
    ScriptValue v;
    if (buffer->Read(BUFFER_S32, &v) != 0) return false;
    *n = real_truncate_int32(v.real);
    return true;
}

bool read_u64(IBuffer* buffer, int64_t* n) {
    ScriptValue v;
    if (buffer->Read(BUFFER_U64, &v) != 0) return false;
    *n = v.i64;
    return true;
}

int32_t remaining(const IBuffer* buffer) {
    const int32_t left = buffer->m_used_size - buffer->m_position;
    return left > 0 ? left : 0;
}

// Rows and elements a read may still allocate. Each takes at least 4 bytes of the input (a length
// or a kind word), so data that reads completely never runs out, while nested arrays that announce
// more than the rest of the input can hold are refused before they allocate it level after level.
struct ReadBudget {
    int64_t slots;

    bool take(int32_t count) {
        if (count > slots) return false;
        slots -= count;
        return true;
    }
};

bool read_value(ScriptValue* value, IBuffer* buffer, int depth, ReadBudget& budget);

bool read_array(ScriptValue* value, IBuffer* buffer, int depth, ReadBudget& budget) {
    value->array = shared_array_new(value);
    SharedArray* record = value->array;
    if (record == nullptr) return false;
    int32_t rows = 0;
    // Every row needs 4 bytes for its length and every element 4 for its kind word.
    if (!read_s32(buffer, &rows) || rows < 0 || rows > remaining(buffer) / 4 || !budget.take(rows))
        return false;
    if (rows == 0) return true;
    record->rows =
        static_cast<ArrayRow*>(MemAlloc(sizeof(ArrayRow) * size_t(rows), "Files/Code/Code_Main", 1836, true));
    if (record->rows == nullptr) return false;
    record->row_count = rows;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t length = 0;
        if (!read_s32(buffer, &length) || length < 0 || length > remaining(buffer) / 4 ||
            !budget.take(length))
            return false;
        if (length == 0) continue;
        auto* items = static_cast<ScriptValue*>(
            MemAlloc(sizeof(ScriptValue) * size_t(length), "Files/Code/Code_Main", 1842, true));
        if (items == nullptr) return false;
        record->rows[r].items = items;
        record->rows[r].length = length;
        for (int32_t c = 0; c < length; ++c)
            if (!read_value(&items[c], buffer, depth + 1, budget)) return false;
    }
    return true;
}

bool read_value(ScriptValue* value, IBuffer* buffer, int depth, ReadBudget& budget) {
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
    int32_t kind_word = 0;
    if (depth > kMaxNesting || !read_s32(buffer, &kind_word)) return false;
    value->kind = uint32_t(kind_word);
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            ScriptValue v;
            if (buffer->Read(BUFFER_F64, &v) != 0) return false;
            value->real = v.real;
            return true;
        }
        case VALUE_STRING: {
            char* text = buffer->buffer_read_string();
            value->kind = VALUE_UNDEFINED;
            if (text == nullptr) return false;
            if (buffer->m_position > buffer->m_used_size) {  // no NUL before the end: cut short
                MemFree(text);
                return false;
            }
            text_set(value, text);
            MemFree(text);
            return true;
        }
        case VALUE_ARRAY:
            return read_array(value, buffer, depth, budget);
        case VALUE_PTR:
        case VALUE_INT64:
            // Pointers keep all 64 bits on this build.
            return read_u64(buffer, &value->i64);
        case VALUE_INT32:
            return read_s32(buffer, &value->i32);
        default:
            // Kinds without payload, and kinds beyond bool: the kind word alone.
            return true;
    }
}

}  // namespace

void value_serialise(const ScriptValue* value, IBuffer* buffer) {
    // The whole kind word, marks included; the payload by the kind in its low 24 bits.
    write_s32(buffer, int32_t(value->kind));
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            write_f64(buffer, value->real);
            break;
        case VALUE_STRING:
            buffer->buffer_write_string(value_get_text(value));
            break;
        case VALUE_ARRAY: {
            const SharedArray* record = value->array;
            // An array without record is written as one without rows, so the reader stays in step.
            const int32_t rows = record != nullptr ? record->row_count : 0;
            write_s32(buffer, rows);
            for (int32_t r = 0; r < rows; ++r) {
                const ArrayRow& row = record->rows[r];
                write_s32(buffer, row.length);
                for (int32_t c = 0; c < row.length; ++c) value_serialise(&row.items[c], buffer);
            }
            break;
        }
        case VALUE_PTR:
        case VALUE_INT64:
            write_u64(buffer, value->i64);
            break;
        case VALUE_INT32:
            write_s32(buffer, value->i32);
            break;
        default:
            break;
    }
}

bool value_deserialise(ScriptValue* value, IBuffer* buffer) {
    ReadBudget budget{remaining(buffer) / 4};
    if (read_value(value, buffer, 0, budget)) return true;
    value_set_undefined(value);
    return false;
}

void variable_list_serialise(const CVariableList* list, IBuffer* buffer) {
    ScriptValue number(list->count);
    buffer->Write(BUFFER_S32, &number);
    for (VariableNode* head : list->buckets) {
        for (const VariableNode* node = head; node != nullptr; node = node->next) {
            const char* name = node->key.kind == VALUE_STRING
                                   ? value_get_text(&node->key)
                                   : Variable_GetName(nullptr, SCOPE_INSTANCE, node->key.i32);
            buffer->buffer_write_string(name != nullptr ? name : "");
            value_serialise(&node->value, buffer);
        }
    }
}

bool variable_list_deserialise(CVariableList* list, IBuffer* buffer) {
    list->clear();
    ScriptValue number;
    if (buffer->Read(BUFFER_S32, &number) != 0 || number.real < 0) return false;
    // Entries are read one by one; a count larger than the data runs into its end and is refused.
    const int32_t entries = int32_t(number.real);
    for (int32_t i = 0; i < entries; ++i) {
        char* name = buffer->buffer_read_string();
        if (name == nullptr) {
            list->clear();
            return false;
        }
        const int32_t id = Variable_Find(name);
        if (id < 0) DebugConsole.Output("WARNING: Load game failed to find variable \"%s\"\n", name);
        MemFree(name);
        VariableNode* node = nullptr;
        ScriptValue dropped;
        ScriptValue* target = &dropped;
        if (id >= 0) {
            node = variable_node_new_id(id);
            node->hash = uint32_t(id);
            value_set_undefined(&node->value);
            target = &node->value;
        }
        if (!value_deserialise(target, buffer)) {
            variable_node_free(node);
            list->clear();
            return false;
        }
        if (node != nullptr) list->add_node(node);
    }
    return true;
}
