#pragma once
// Plain conversions of a value, and the hash of a value used as a key. Reading an array as a
// number reads its element [0][0], creating it (the real 0) when missing.

#include <cstdint>

#include "engine/code/script_value.h"

// Truncation toward zero as the x86 conversion instructions do it: NaN and values outside the
// range give the smallest integer.
inline int32_t real_truncate_int32(double x) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(x);
}
inline int64_t real_truncate_int64(double x) {
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(x);
}

double value_to_real(ScriptValue* value);
int32_t value_to_int32(ScriptValue* value);
int64_t value_to_int64(ScriptValue* value);
// Pointer-sized on this build: a pointer payload keeps all 64 bits.
uintptr_t value_to_pointer(ScriptValue* value);
bool value_to_bool(ScriptValue* value);

uint32_t value_hash(const ScriptValue* value);
