#pragma once
// The script language's value: 16 bytes (8-byte payload, flags word, kind word), the shared string
// record, the shared two-dimensional array with its owner rule, the element index and the
// index-error state, and the calling shape of a built-in function.

#include <cstdint>

#include "engine/code/array_index_error.h"
#include "engine/code/function_entry.h"

class CInstance;
class VQObjectBase;
struct SharedText;
struct SharedArray;

enum ValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0x00FFFFFF,
};

constexpr uint32_t VALUE_KIND_MASK = 0x00FFFFFF;
// Marks of the data structures carried in the top of the kind word of a real.
constexpr uint32_t VALUE_MARK_MAP = 0x80000000u;
constexpr uint32_t VALUE_MARK_LIST = 0x40000000u;
// Flags bit 3: the value owns the object its pointer points to.
constexpr uint32_t VALUE_FLAG_OWNED = 0x8;

// Element index: row * 32000 + column; the smallest int32 means "the whole variable".
constexpr int32_t ARRAY_INDEX_STRIDE = 32000;
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

// An object that a pointer value may own; released through its virtual destructor.
class IScriptOwned {
public:
    virtual ~IScriptOwned() = default;
};

struct ScriptValue;
void value_release(ScriptValue* value);
ScriptValue* value_assign(ScriptValue* target, const ScriptValue* source);
bool text_create(ScriptValue* value, const char* text);
// The truth of a value of a kind other than a number (value_to_bool).
bool value_truth_of_other(const ScriptValue& value);

struct ScriptValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        SharedText* text;
        SharedArray* array;
        VQObjectBase* object;
    };
    uint32_t flags;
    uint32_t kind;

    uint32_t kind_of() const { return kind & VALUE_KIND_MASK; }
    // True for kinds 1 to 4, the ones whose release does something.
    bool holds_reference() const { return ((kind - 1) & VALUE_KIND_MASK) < 4; }

    // C++ surface for compiled game code.
    constexpr ScriptValue() : i64(0), flags(0), kind(VALUE_UNDEFINED) {}
    ScriptValue(double x) : real(x), flags(0), kind(VALUE_REAL) {}
    ScriptValue(int n) : real(n), flags(0), kind(VALUE_REAL) {}
    ScriptValue(const char* s) : i64(0), flags(0), kind(VALUE_UNDEFINED) { text_create(this, s); }
    ScriptValue(const ScriptValue& other) : i64(0), flags(0), kind(VALUE_UNDEFINED) {
        value_assign(this, &other);
    }
    // A move leaves the source undefined; an array owned by the source is owned by the target.
    ScriptValue(ScriptValue&& other) noexcept : i64(other.i64), flags(other.flags), kind(other.kind) {
        if (kind_of() == VALUE_ARRAY) take_array_from(other);
        other.i64 = 0;
        other.flags = 0;
        other.kind = VALUE_UNDEFINED;
    }
    ~ScriptValue() {
        if (holds_reference()) value_release(this);
    }
    ScriptValue& operator=(const ScriptValue& other) {
        value_assign(this, &other);
        return *this;
    }
    ScriptValue& operator=(ScriptValue&& other) noexcept {
        // Nothing to release and no array to hand over: the fields alone move.
        if (holds_reference() || other.kind_of() == VALUE_ARRAY || this == &other) return move_in(other);
        i64 = other.i64;
        flags = other.flags;
        kind = other.kind;
        other.i64 = 0;
        other.flags = 0;
        other.kind = VALUE_UNDEFINED;
        return *this;
    }
    ScriptValue& operator=(double x) {
        if (holds_reference()) value_release(this);
        real = x;
        flags = 0;
        kind = VALUE_REAL;
        return *this;
    }
    ScriptValue& operator=(int n) { return *this = double(n); }
    ScriptValue& operator=(const char* s);

    ScriptValue& operator+=(const ScriptValue& right);
    ScriptValue& operator-=(const ScriptValue& right);
    ScriptValue& operator*=(const ScriptValue& right);
    ScriptValue& operator/=(const ScriptValue& right);
    ScriptValue& operator+=(double right);
    ScriptValue& operator-=(double right);
    ScriptValue& operator*=(double right);
    ScriptValue& operator/=(double right);
    ScriptValue& operator++();
    ScriptValue operator++(int);

    // A value tested as the script's tests take it (if, !, && and ||): a real or a bool above 0.5,
    // an integer above 0, any other kind by value_to_bool (an unset value raises). Explicit, so
    // that no built-in arithmetic or comparison on bool is ever picked for a value.
    explicit operator bool() const {
        switch (kind_of()) {
            case VALUE_REAL:
            case VALUE_BOOL:
                return real > 0.5;
            case VALUE_INT32:
                return i32 > 0;
            case VALUE_INT64:
                return i64 > 0;
            default:
                return value_truth_of_other(*this);
        }
    }

private:
    // The moves' rarer halves: the array's owner passed on, and a move that releases what the
    // target held or hands over an array.
    void take_array_from(const ScriptValue& source);
    ScriptValue& move_in(ScriptValue& other);
};
static_assert(sizeof(ScriptValue) == 16, "a script value is 16 bytes");

struct SharedText {
    char* text;
    int32_t ref_count;
    int32_t length;

    // For holders that own a record alone: drops one reference and frees the record.
    static void Delete(SharedText* record);
};

struct ArrayRow {
    int32_t length;
    ScriptValue* items;
};

struct SharedArray {
    int32_t ref_count;
    ArrayRow* rows;
    const ScriptValue* owner;
    uint32_t visit_mark;
    int32_t row_count;
};

// Values and strings.
void value_release_slow(ScriptValue* value);
inline void value_release(ScriptValue* value) {
    if (value->holds_reference()) value_release_slow(value);
}

// Copies the 16 bytes of a value and takes one reference to its string or array, without
// changing the array's owner; the pin keeps a source alive while its holder is released or grown.
inline void value_pin(ScriptValue* pin, const ScriptValue* source) {
    pin->i64 = source->i64;
    pin->flags = source->flags & ~VALUE_FLAG_OWNED;
    pin->kind = source->kind;
    const uint32_t k = source->kind & VALUE_KIND_MASK;
    if (k == VALUE_STRING && source->text != nullptr) ++source->text->ref_count;
    if (k == VALUE_ARRAY && source->array != nullptr) ++source->array->ref_count;
}

// Drops the reference a pin took and leaves it undefined.
inline void value_unpin(ScriptValue* pin) {
    const uint32_t k = pin->kind & VALUE_KIND_MASK;
    if (k == VALUE_STRING || k == VALUE_ARRAY) value_release_slow(pin);
    pin->i64 = 0;
    pin->flags = 0;
    pin->kind = VALUE_UNDEFINED;
}

// A value that takes a reference to an owner-less record becomes its owner.
inline void array_adopt(const ScriptValue* value, SharedArray* record) {
    if (record != nullptr && record->owner == nullptr) record->owner = value;
}

// The source's reference is taken before the target's old content is released, so a source
// that lives inside the target's content stays valid.
inline ScriptValue* value_assign(ScriptValue* target, const ScriptValue* source) {
    if (target == source) return target;
    const uint32_t kind = source->kind;
    const uint32_t flags = source->flags & ~VALUE_FLAG_OWNED;  // ownership is never shared
    const int64_t payload = source->i64;
    const uint32_t k = kind & VALUE_KIND_MASK;
    if (k == VALUE_STRING) {
        if (source->text != nullptr) ++source->text->ref_count;
    } else if (k == VALUE_ARRAY) {
        if (source->array != nullptr) ++source->array->ref_count;
    }
    if (target->holds_reference()) value_release_slow(target);
    target->flags = flags;
    target->kind = kind;
    switch (k) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT64:
        case VALUE_PTR:
        case VALUE_OBJECT:
        case VALUE_ITERATOR:
        case VALUE_STRING:
            target->i64 = payload;
            break;
        case VALUE_ARRAY:
            target->i64 = payload;
            array_adopt(target, target->array);
            break;
        case VALUE_INT32:
            target->i64 = 0;
            target->i32 = static_cast<int32_t>(payload);
            break;
        default:
            target->i64 = 0;
            break;
    }
    return target;
}

inline void value_set_undefined(ScriptValue* value) {
    if (value->holds_reference()) value_release_slow(value);
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}

inline void value_set_real(ScriptValue* value, double x) {
    if (value->holds_reference()) value_release_slow(value);
    value->real = x;
    value->flags = 0;
    value->kind = VALUE_REAL;
}

bool text_set(ScriptValue* value, const char* text);
void text_set_from_record(ScriptValue* value, SharedText* record);
void text_release(SharedText* record);
SharedText* text_release_checked(SharedText* record);
const char* value_get_text(const ScriptValue* value);
const char* value_kind_name(const ScriptValue* value);

// Arrays.
SharedArray* shared_array_new(const ScriptValue* owner);
SharedArray* shared_array_clone(SharedArray* record, const ScriptValue* new_owner);
ScriptValue* array_slot_for_write(ScriptValue* value, int32_t index);
void array_set_element(ScriptValue* target, const ScriptValue* source, int32_t index);
void value_set_indexed(ScriptValue* variable, const ScriptValue* source, int32_t index);
bool value_get_indexed(ScriptValue* target, const ScriptValue* variable, int32_t index);
// The element at `index` of an array value, or null: no array, or no such element.
[[gnu::always_inline]] inline ScriptValue* array_element_at(const ScriptValue& value, int32_t index) {
    if (value.kind_of() != VALUE_ARRAY || value.array == nullptr) return nullptr;
    const SharedArray* record = value.array;
    const int32_t row = index / ARRAY_INDEX_STRIDE, column = index % ARRAY_INDEX_STRIDE;
    if (row < 0 || row >= record->row_count || column < 0 || column >= record->rows[row].length)
        return nullptr;
    return &record->rows[row].items[column];
}
ScriptValue* value_array2d_read(ScriptValue* value, int32_t index);
ScriptValue* array_element_peek(ScriptValue* value, int32_t index);
