/*
 * Turns a script value into a real, an int32, an int64, a pointer-sized integer or a bool, and
 * into a 32-bit hash for use as a key. The value_to_* entry points start a converter at depth 0;
 * it switches on the kind and, for an array, calls itself on element [0][0] with the depth counted
 * up. An undefined value gives 0 silently, while an unset or unsupported kind calls runtime_error
 * and gives 0 if that returns. Conversion may write to an array, hence the non-const pointers;
 * value_hash only reads.
 */
#include "engine/code/value_conversions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/code/crc32.h"
#include "engine/code/error_channel.h"

namespace {

// An array converts through element [0][0]; nesting deeper than this (an array that holds itself
// there) converts as 0 instead of recursing without end.
constexpr int kMaxArrayDepth = 64;

// The count goes up in the caller's own depth variable, which the caller then hands to its
// recursive call. Starting from 0, steps 1 to 64 pass and the 65th gives null, which the
// converters turn into 0.
ScriptValue* first_element(ScriptValue* value, int* depth) {
    if (++*depth > kMaxArrayDepth) return nullptr;
    return array_slot_for_write(value, 0);
}

// The text to number routines of the platform with a 32-bit long.
int32_t text_to_int32(const char* text) {
    if (text == nullptr) return 0;
    // Parsing in 64 bits leaves room to see the overflow: "3000000000" is clamped to 2147483647.
    // Longer digit strings already stop at the int64 limits inside strtoll and are clamped again
    // here. Text with no leading number gives 0.
    const long long n = std::strtoll(text, nullptr, 10);
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return int32_t(n);
}

double to_real(ScriptValue* value, int depth) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return value->real;
        case VALUE_INT32:
            return value->i32;
        case VALUE_INT64:
            return double(value->i64);
        case VALUE_STRING: {
            const char* text = value_get_text(value);
            // Parsing stops at the first character that does not fit, so "2.5abc" gives 2.5 and
            // "abc" gives 0.
            return text != nullptr ? std::atof(text) : 0.0;
        }
        case VALUE_ARRAY: {
            ScriptValue* element = first_element(value, &depth);
            return element != nullptr ? to_real(element, depth) : 0.0;
        }
        case VALUE_UNDEFINED:
            return 0.0;
        case VALUE_UNSET:
            runtime_error("REAL argument is unset");
            return 0.0;
        default:
            runtime_error("REAL argument incorrect type %d", int(value->kind_of()));
            return 0.0;
    }
}

int32_t to_int32(ScriptValue* value, int depth) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // Truncates toward zero, so -2.9 gives -2; NaN and numbers out of range give
            // INT32_MIN, unlike text, which clamps to the nearer limit.
            return real_truncate_int32(value->real);
        case VALUE_INT32:
            return value->i32;
        case VALUE_INT64:
        case VALUE_PTR:
            // Keeps the low 32 bits without clamping: 4294967301 (2^32 + 5) gives 5.
            return int32_t(uint32_t(uint64_t(value->i64)));
        case VALUE_STRING:
            return text_to_int32(value_get_text(value));
        case VALUE_ARRAY: {
            ScriptValue* element = first_element(value, &depth);
            return element != nullptr ? to_int32(element, depth) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_UNSET:
            runtime_error("I32 argument is unset");
            return 0;
        default:
            runtime_error("I32 argument incorrect type %d", int(value->kind_of()));
            return 0;
    }
}

int64_t to_int64(ScriptValue* value, int depth) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return real_truncate_int64(value->real);
        case VALUE_INT32:
            return value->i32;
        case VALUE_INT64:
        case VALUE_PTR:
            return value->i64;
        case VALUE_STRING: {
            const char* text = value_get_text(value);
            return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
        }
        case VALUE_ARRAY: {
            ScriptValue* element = first_element(value, &depth);
            return element != nullptr ? to_int64(element, depth) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_UNSET:
            runtime_error("I64 argument is unset");
            return 0;
        default:
            runtime_error("I64 argument incorrect type %d", int(value->kind_of()));
            return 0;
    }
}

uintptr_t to_pointer(ScriptValue* value, int depth) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return uintptr_t(real_truncate_int64(value->real));
        case VALUE_INT32:
            // Going through uint32_t fills the upper half with zeros: -1 becomes 0xFFFFFFFF and
            // not a pointer with all 64 bits set.
            return uint32_t(value->i32);
        case VALUE_INT64:
        case VALUE_PTR:
        case VALUE_OBJECT:
            return uintptr_t(value->i64);
        case VALUE_STRING: {
            const char* text = value_get_text(value);
            // Text is read as hexadecimal here, with or without a 0x prefix: "10" gives 16, where
            // the integer conversions give 10.
            return text != nullptr ? uintptr_t(std::strtoll(text, nullptr, 16)) : 0;
        }
        case VALUE_ARRAY: {
            ScriptValue* element = first_element(value, &depth);
            return element != nullptr ? to_pointer(element, depth) : 0;
        }
        case VALUE_UNDEFINED:
            return 0;
        case VALUE_UNSET:
            runtime_error("PTR argument is unset");
            return 0;
        default:
            runtime_error("PTR argument incorrect type %d", int(value->kind_of()));
            return 0;
    }
}

}  // namespace

double value_to_real(ScriptValue* value) {
    if (value->kind_of() == VALUE_REAL) return value->real;
    return to_real(value, 0);
}

int32_t value_to_int32(ScriptValue* value) {
    if (value->kind_of() == VALUE_INT32) return value->i32;
    return to_int32(value, 0);
}

int64_t value_to_int64(ScriptValue* value) {
    return to_int64(value, 0);
}

uintptr_t value_to_pointer(ScriptValue* value) {
    return to_pointer(value, 0);
}

bool value_to_bool(ScriptValue* value) {
    // The value is cut to an int32 first, so 0.9 is false, 1.0 is true and negative numbers are
    // false.
    return value_to_int32(value) > 0;
}

bool value_truth_of_other(const ScriptValue& value) {
    // A copy: the conversion of an array may change what it reads.
    ScriptValue copy(value);
    return value_to_bool(&copy);
}

uint32_t value_hash(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
            // The fraction is dropped: 2.1 and 2.9 both hash to 2, so equal hashes do not prove
            // equal keys.
            return uint32_t(real_truncate_int32(value->real));
        case VALUE_STRING:
            // Hashed by content, so equal texts held in different blocks hash alike.
            return value->text != nullptr ? crc32_text(value->text->text) : 0;
        case VALUE_ARRAY:
            // An array is hashed by the address of its rows, not by its elements, so nothing is
            // read from or created in it.
            return value->array != nullptr ? uint32_t(reinterpret_cast<uintptr_t>(value->array->rows)) : 0;
        case VALUE_UNDEFINED:
            // Undefined values compare equal, so they hash alike; the payload is not a record.
            return 0;
        case VALUE_UNSET:
            runtime_error("HASH argument is unset");
            return uint32_t(uint64_t(value->i64));
        default:
            return uint32_t(uint64_t(value->i64));
    }
}
