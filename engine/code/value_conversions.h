#pragma once
// Plain conversions of a value, and the hash of a value used as a key. Reading an array as a
// number reads its element [0][0], creating it (the real 0) when missing.

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/code/script_value.h"

// Truncation toward zero as the x86 conversion instructions do it: NaN and values outside the
// range give the smallest integer. The value's whole part is in range exactly when the value lies
// strictly between -2^31 - 1 and 2^31.
// The instruction is written out: the compiler folds its intrinsic of a constant as a saturating
// conversion. A value known where the code is compiled takes the test, which folds.
inline int32_t real_truncate_int32(double x) {
#if defined(__SSE2__) && defined(__x86_64__)
    if (!__builtin_constant_p(x)) {
        int32_t whole;
        asm("cvttsd2si %1, %0" : "=r"(whole) : "x"(x));
        return whole;
    }
#endif
    return x > -2147483649.0 && x < 2147483648.0 ? int32_t(x) : INT32_MIN;
}
inline int64_t real_truncate_int64(double x) {
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(x);
}

// Round to nearest (ties to even); values no int32 holds (and NaN) give INT32_MIN.
// Rounding converts in the rounding mode the program keeps (the default: to nearest, ties to
// even), as nearbyint would; the value rounds into range exactly when it lies in
// [-2^31 - 0.5, 2^31 - 0.5). The processor's conversions answer INT32_MIN themselves for a
// result out of range and for NaN, so they need no test first.
inline int32_t round_to_int32(double value) {
    // A whole number in range known where the code is compiled is itself in every mode.
    if (__builtin_constant_p(value) && value >= -2147483648.0 && value <= 2147483647.0 &&
        value == double(int32_t(value)))
        return int32_t(value);
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    if (!(value >= -2147483648.5 && value < 2147483647.5)) return INT32_MIN;
    return int32_t(std::nearbyint(value));
#endif
}

// Narrowed to float32, then rounded (the instance fields' rounded setters).
inline int32_t rounded_f32(double real) {
    return round_to_int32(double(float(real)));
}

double value_to_real(ScriptValue* value);
int32_t value_to_int32(ScriptValue* value);
int64_t value_to_int64(ScriptValue* value);
// Pointer-sized on this build: a pointer payload keeps all 64 bits.
uintptr_t value_to_pointer(ScriptValue* value);
bool value_to_bool(ScriptValue* value);

uint32_t value_hash(const ScriptValue* value);
