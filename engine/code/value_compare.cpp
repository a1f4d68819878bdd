/*
 * Orders two script values as -1, 0 or 1, choosing the rule by their pair of kinds. The tests run
 * in order, and the first match decides. The tolerance applies where both sides compare as reals
 * or a real meets an int32; the other rules are exact.
 */
#include "engine/code/value_compare.h"

#include <cmath>
#include <cstring>

#include "engine/code/value_conversions.h"

namespace {

int by_tolerance(double d, double epsilon) {
    if (std::fabs(d) <= epsilon) return 0;
    return d >= 0 ? 1 : (d < 0 ? -1 : 1);  // NaN compares greater
}

template <typename T>
int ordered(T a, T b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

// A string without a record equals nothing, not even another such string. A record with null text
// equals an empty one.
int compare_texts(const ScriptValue* a, const ScriptValue* b) {
    if (a->text == nullptr || b->text == nullptr) return 1;
    const char* ta = a->text->text;
    const char* tb = b->text->text;
    if (ta != nullptr && tb != nullptr) {
        const int c = std::strcmp(ta, tb);
        return c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
    if (ta == nullptr && tb == nullptr) return 0;
    const char* present = ta != nullptr ? ta : tb;
    return present[0] == '\0' ? 0 : 1;
}

}  // namespace

int value_compare(const ScriptValue* a, const ScriptValue* b, double epsilon) {
    const uint32_t ka = a->kind_of(), kb = b->kind_of();
    if (value_compares_as_real(*a) && value_compares_as_real(*b))
        return by_tolerance(a->real - b->real, epsilon);
    if (ka == VALUE_REAL && kb == VALUE_INT32) {
        // Both sides are narrowed to float first, so the int32 16777217 becomes 16777216 and
        // equals that real.
        const float d = float(a->real) - float(b->i32);
        return by_tolerance(d, epsilon);
    }
    if (ka == VALUE_INT32 && kb == VALUE_REAL) {
        const float d = float(a->i32) - float(b->real);
        return by_tolerance(d, epsilon);
    }
    if (ka == VALUE_INT32 && kb == VALUE_INT32) return ordered(a->i32, b->i32);
    if (ka == VALUE_INT32 && kb == VALUE_BOOL) return ordered(a->i32, real_truncate_int32(b->real));
    if (ka == VALUE_BOOL && kb == VALUE_INT32) return ordered(real_truncate_int32(a->real), b->i32);
    if (value_compares_as_real(*a) && kb == VALUE_INT64) return ordered(real_truncate_int64(a->real), b->i64);
    if (ka == VALUE_INT64 && value_compares_as_real(*b)) return ordered(a->i64, real_truncate_int64(b->real));
    // Two int32 values were handled above, so at least one side is 64-bit; widening the other
    // loses nothing.
    if ((ka == VALUE_INT32 || ka == VALUE_INT64) && (kb == VALUE_INT32 || kb == VALUE_INT64)) {
        const int64_t x = ka == VALUE_INT32 ? a->i32 : a->i64;
        const int64_t y = kb == VALUE_INT32 ? b->i32 : b->i64;
        return ordered(x, y);
    }
    if (ka == VALUE_STRING && kb == VALUE_STRING) return compare_texts(a, b);
    // Arrays are equal only when they share one record; their elements are not compared.
    if (ka == VALUE_ARRAY && kb == VALUE_ARRAY) return (a->array != nullptr && a->array == b->array) ? 0 : 1;
    if (ka == VALUE_PTR && kb == VALUE_PTR) {
        const uintptr_t x = reinterpret_cast<uintptr_t>(a->ptr), y = reinterpret_cast<uintptr_t>(b->ptr);
        return x == y ? 0 : (x < y ? 1 : -1);
    }
    if (ka == VALUE_UNDEFINED && kb == VALUE_UNDEFINED) return 0;
    // Unmatched kinds are never equal: a real on the left gives -1, anything else 1.
    return ka == VALUE_REAL ? -1 : 1;
}
