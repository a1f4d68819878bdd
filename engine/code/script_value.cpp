/*
 * Keeps the reference counts behind script values. Assignments share a string or array record by
 * raising its count; a release lowers it and frees the record at zero. An array record also stores
 * the address of one owning value: the owner writes in place, while another holder of a shared
 * record gets a clone first. value_set_indexed makes that split before array_set_element stores,
 * and array_slot_for_write makes it for callers that want the slot itself.
 */
#include "engine/code/script_value.h"

#include <cstring>
#include <new>

#include "engine/base/memory_manager.h"
#include "engine/base/utf8_text.h"
#include "engine/code/error_channel.h"

namespace {

constexpr const char* kCodeMain = "Files/Code/Code_Main";

// Index 64005 gives row 2, column 5. Division truncates toward zero, so -5 gives row 0, column -5,
// and callers must check both parts.
void split_index(int32_t index, int32_t* row, int32_t* column) {
    *row = index / ARRAY_INDEX_STRIDE;
    *column = index % ARRAY_INDEX_STRIDE;
}

// Grows the row table to row + 1 records (new rows are empty).
bool grow_rows(SharedArray* record, int32_t row, int line) {
    const int32_t count = row + 1;
    void* rows = MemRealloc(record->rows, sizeof(ArrayRow) * size_t(count), kCodeMain, line);
    if (rows == nullptr) return false;
    record->rows = static_cast<ArrayRow*>(rows);
    record->row_count = count;
    return true;
}

// Grows a row to column + 1 elements (new elements are the real 0).
bool grow_items(ArrayRow* row, int32_t column, int line) {
    const int32_t length = column + 1;
    void* items = MemRealloc(row->items, sizeof(ScriptValue) * size_t(length), kCodeMain, line);
    if (items == nullptr) return false;
    row->items = static_cast<ScriptValue*>(items);
    row->length = length;
    return true;
}

// Frees the record whatever its count says, so nobody else may still hold it. Nested arrays and
// strings lose one reference each, which can lead back here.
void free_array_record(SharedArray* record) {
    for (int32_t r = 0; r < record->row_count; ++r) {
        ArrayRow& row = record->rows[r];
        for (int32_t c = 0; c < row.length; ++c) {
            ScriptValue* item = &row.items[c];
            if (item->holds_reference()) value_release_slow(item);
            item->i64 = 0;
            item->flags = 0;
            item->kind = VALUE_UNDEFINED;
        }
        MemFree(row.items);
    }
    MemFree(record->rows);
    MemFree(record);
}

void fill_index_error(int32_t row, int32_t column, const SharedArray* record) {
    array_index_error().flag = 1;
    array_index_error().row = row;
    array_index_error().column = column;
    array_index_error().row_count = record != nullptr ? record->row_count : 0;
    // A length of -1 says that the row itself does not exist, unlike 0 for an empty row.
    array_index_error().row_length =
        (record != nullptr && row >= 0 && row < record->row_count) ? record->rows[row].length : -1;
}

}  // namespace

// ---- C++ surface ----

void ScriptValue::take_array_from(const ScriptValue& source) {
    // The owner is known by address, so a moved value must register again, or its next write could
    // clone the record.
    if (array != nullptr && array->owner == &source) array->owner = this;
}

ScriptValue& ScriptValue::move_in(ScriptValue& other) {
    if (this == &other) return *this;
    // The local takes the content first, because other may live inside what this value releases
    // next, such as an element of its own array.
    ScriptValue moved(static_cast<ScriptValue&&>(other));
    if (holds_reference()) value_release_slow(this);
    i64 = moved.i64;
    flags = moved.flags;
    kind = moved.kind;
    if (kind_of() == VALUE_ARRAY) take_array_from(moved);
    // Marked undefined so that the local's destructor does not drop the reference just handed
    // over.
    moved.kind = VALUE_UNDEFINED;
    return *this;
}

ScriptValue& ScriptValue::operator=(const char* s) {
    text_set(this, s);
    return *this;
}

// ---- Values and strings ----

void value_release_slow(ScriptValue* value) {
    // The kind stays as it was, so callers that reuse the value set kind and flags themselves.
    switch (value->kind & VALUE_KIND_MASK) {
        case VALUE_STRING:
            if (value->text != nullptr) text_release(value->text);
            value->text = nullptr;
            break;
        case VALUE_ARRAY: {
            SharedArray* record = value->array;
            if (record == nullptr) break;
            --record->ref_count;
            // Lets a remaining holder adopt the record. With holders A (the owner) and B,
            // releasing A leaves count 1 and no owner; the next array_adopt for B makes B the
            // owner.
            if (record->owner == value) record->owner = nullptr;
            if (record->ref_count <= 0) free_array_record(record);
            // A released value holds no reference: releasing it again, or its destructor, does nothing.
            value->array = nullptr;
            break;
        }
        case VALUE_PTR:
            if ((value->flags & VALUE_FLAG_OWNED) != 0) {
                value->flags &= ~VALUE_FLAG_OWNED;  // never destroyed twice
                delete static_cast<IScriptOwned*>(value->ptr);
            }
            break;
        default:
            break;
    }
}

// Neither releases old content nor touches the flags, so the caller must have cleared both. A null
// text still gets a record, whose text stays null. False means that the record could not be
// allocated.
bool text_create(ScriptValue* value, const char* text) {
    value->kind = VALUE_STRING;
    value->i64 = 0;
    auto* record = new (std::nothrow) SharedText{nullptr, 1, 0};
    if (record == nullptr) return false;
    if (text != nullptr) {
        const size_t length = std::strlen(text);
        auto* copy = static_cast<char*>(MemAlloc(length + 1, kCodeMain, 0, false));
        if (copy != nullptr) {
            std::memcpy(copy, text, length + 1);
            record->text = copy;
            record->length = int32_t(length);
        }
    }
    value->text = record;
    return true;
}

bool text_set(ScriptValue* value, const char* text) {
    value_set_undefined(value);
    return text_create(value, text);
}

// Shares the record instead of copying its characters. A null record gives a string value for
// which value_get_text returns null.
void text_set_from_record(ScriptValue* value, SharedText* record) {
    if (record != nullptr) ++record->ref_count;  // before the release: the record may be the value's own
    if (value->holds_reference()) value_release_slow(value);
    value->flags = 0;
    value->kind = VALUE_STRING;
    value->i64 = 0;
    value->text = record;
}

void text_release(SharedText* record) {
    if (record == nullptr) return;
    if (--record->ref_count > 0) return;
    // Must come before the free, while the pointer still names this text.
    utf8_cursor_forget(record->text);
    MemFree(record->text);
    record->text = nullptr;
    record->length = 0;
    delete record;
}

SharedText* text_release_checked(SharedText* record) {
    text_release(record);
    return nullptr;
}

// A sole holder's record: freed with its last reference, never while others still hold it.
void SharedText::Delete(SharedText* record) {
    text_release(record);
}

const char* value_get_text(const ScriptValue* value) {
    if (value->kind_of() != VALUE_STRING || value->text == nullptr) return nullptr;
    return value->text->text;
}

const char* value_kind_name(const ScriptValue* value) {
    // Indexed by ValueKind, so the order must follow the enum: kind 7 gives "int32", while
    // VALUE_UNSET lies past the end and gives "unknown".
    static const char* const kNames[] = {"number",    "string",   "array", "ptr",  "vec3",
                                         "undefined", "object",   "int32", "vec4", "vec44",
                                         "int64",     "accessor", "null",  "bool", "iterator"};
    const uint32_t kind = value->kind_of();
    return kind < sizeof(kNames) / sizeof(kNames[0]) ? kNames[kind] : "unknown";
}

// ---- Arrays ----

SharedArray* shared_array_new(const ScriptValue* owner) {
    auto* record = static_cast<SharedArray*>(MemAlloc(sizeof(SharedArray), kCodeMain, 471, true));
    if (record == nullptr) return nullptr;
    // The creator holds this first reference. The rows and their count are not set here, so they
    // depend on MemAlloc returning zeroed memory.
    record->ref_count = 1;
    record->owner = owner;
    return record;
}

// Gives a writer its own rows and elements, while nested arrays and strings stay shared by count.
// On success a record with count 3 drops to 2 and the copy starts at 1; on null the caller keeps
// its old reference.
SharedArray* shared_array_clone(SharedArray* record, const ScriptValue* new_owner) {
    SharedArray* copy = shared_array_new(new_owner);
    if (copy == nullptr) return nullptr;
    if (record->row_count > 0) {
        copy->rows = static_cast<ArrayRow*>(
            MemAlloc(sizeof(ArrayRow) * size_t(record->row_count), kCodeMain, 860, true));
        if (copy->rows == nullptr) {
            MemFree(copy);
            return nullptr;
        }
        copy->row_count = record->row_count;
        for (int32_t r = 0; r < record->row_count; ++r) {
            const ArrayRow& from = record->rows[r];
            if (from.length <= 0) continue;
            auto* items = static_cast<ScriptValue*>(
                MemAlloc(sizeof(ScriptValue) * size_t(from.length), kCodeMain, 873, true));
            if (items == nullptr) {
                // Rows not reached yet have length 0, so the half-built copy can be freed whole.
                free_array_record(copy);
                return nullptr;
            }
            copy->rows[r].items = items;
            copy->rows[r].length = from.length;
            for (int32_t c = 0; c < from.length; ++c) value_assign(&items[c], &from.items[c]);
        }
    }
    --record->ref_count;  // the writer's reference moves to the copy
    return copy;
}

// Creates the array, row and element as needed; null means a negative part or a failed allocation.
// The pointer holds only until the row grows or is freed.
ScriptValue* array_slot_for_write(ScriptValue* value, int32_t index) {
    int32_t row, column;
    split_index(index, &row, &column);
    if (value->kind_of() != VALUE_ARRAY || value->array == nullptr) {
        if (value->holds_reference()) value_release_slow(value);
        value->flags = 0;
        value->kind = VALUE_ARRAY;
        value->i64 = 0;
        value->array = shared_array_new(value);
    } else if (value->array->owner != value && value->array->ref_count != 1) {
        // Reached when this value is not the owner and the record has other holders. An owner
        // skips this, and its sharers see the change.
        SharedArray* copy = shared_array_clone(value->array, value);
        if (copy == nullptr) return nullptr;
        value->array = copy;
    }
    SharedArray* record = value->array;
    if (record == nullptr) return nullptr;
    if (row >= record->row_count && !grow_rows(record, row, 860)) return nullptr;
    if (row < 0 || column < 0) return nullptr;
    ArrayRow* target_row = &record->rows[row];
    if (column >= target_row->length && !grow_items(target_row, column, 873)) return nullptr;
    return &target_row->items[column];
}

// Stores without cloning, so the caller must have split off a shared record already. A target that
// is not an array is left alone.
void array_set_element(ScriptValue* target, const ScriptValue* source, int32_t index) {
    SharedArray* record = target->kind_of() == VALUE_ARRAY ? target->array : nullptr;
    if (record == nullptr) return;
    int32_t row, column;
    split_index(index, &row, &column);
    // The source may live in the row that grows below.
    ScriptValue pin;
    value_pin(&pin, source);
    if (row >= record->row_count && !grow_rows(record, row, 728)) return value_unpin(&pin);
    if (row < 0 || column < 0) {
        fill_index_error(row, column, record);
        return value_unpin(&pin);
    }
    ArrayRow* target_row = &record->rows[row];
    if (column >= target_row->length && !grow_items(target_row, column, 741)) return value_unpin(&pin);
    value_assign(&target_row->items[column], &pin);
    value_unpin(&pin);
}

void value_set_indexed(ScriptValue* variable, const ScriptValue* source, int32_t index) {
    if (index == ARRAY_INDEX_NONE) {
        if (variable == source) return;
        // The source must own the record before it is shared; otherwise the target would adopt it
        // in value_assign, and the source would have to clone on its next write.
        if (variable->kind_of() == VALUE_ARRAY && source->kind_of() == VALUE_ARRAY)
            array_adopt(source, source->array);
        value_assign(variable, source);
        return;
    }
    ScriptValue pin;
    value_pin(&pin, source);  // the source may live inside the variable's content
    if (variable->kind_of() != VALUE_ARRAY) {
        if (variable->holds_reference()) value_release_slow(variable);
        variable->flags = 0;
        variable->kind = VALUE_ARRAY;
        variable->i64 = 0;
    }
    if (variable->array == nullptr) {
        variable->array = shared_array_new(variable);
    } else if (variable->array->owner != variable &&
               variable->array->ref_count !=
                   1 + (pin.kind_of() == VALUE_ARRAY && pin.array == variable->array)) {
        // The pin adds one reference when the source is this same array, so a sole holder then
        // sees count 2 and still writes in place. A higher count means that others share the
        // record.
        SharedArray* copy = shared_array_clone(variable->array, variable);
        if (copy != nullptr) variable->array = copy;
    }
    if (variable->array != nullptr) {
        array_adopt(variable, variable->array);
        array_set_element(variable, &pin, index);
    }
    value_unpin(&pin);
}

// False means a missing element: target becomes real 0 and the index error is filled. Index 32000
// of a one-row array records row 1, column 0, row count 1 and row length -1.
bool value_get_indexed(ScriptValue* target, const ScriptValue* variable, int32_t index) {
    if (variable->kind_of() != VALUE_ARRAY) {
        if (index != ARRAY_INDEX_NONE) runtime_error("trying to index a variable which is not an array");
        value_assign(target, variable);
        return true;
    }
    SharedArray* record = variable->array;
    if (index == ARRAY_INDEX_NONE) {
        array_adopt(variable, record);
        value_assign(target, variable);
        return true;
    }
    if (const ScriptValue* element = array_element_at(*variable, index)) {
        value_assign(target, element);
        return true;
    }
    int32_t row, column;
    split_index(index, &row, &column);
    fill_index_error(row, column, record);
    value_set_real(target, 0.0);
    return false;
}

// Returns the element in place, without a copy or a new reference. Unlike in value_get_indexed, a
// missing element is fatal.
ScriptValue* value_array2d_read(ScriptValue* value, int32_t index) {
    if (value->kind_of() != VALUE_ARRAY || value->array == nullptr) {
        runtime_error("trying to index variable that is not an array");
        return value;
    }
    SharedArray* record = value->array;
    array_adopt(value, record);
    int32_t row, column;
    split_index(index, &row, &column);
    if (row < 0 || row >= record->row_count) {
        runtime_error("first index out of bounds request %d maximum size is %d", row, record->row_count);
        return nullptr;
    }
    const ArrayRow& r = record->rows[row];
    if (column < 0 || column >= r.length) {
        runtime_error("second index out of bounds request %d,%d maximum size is %d", row, column, r.length);
        return nullptr;
    }
    return &r.items[column];
}

// An unset value is fatal here, but another non-array or a missing element gives null.
ScriptValue* array_element_peek(ScriptValue* value, int32_t index) {
    if (value->kind_of() == VALUE_UNSET) {
        runtime_error("ARRAY argument is unset");
        return nullptr;
    }
    return array_element_at(*value, index);
}
