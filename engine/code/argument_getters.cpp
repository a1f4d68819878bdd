/*
 * Turns the loosely typed arguments of a built-in into C++ numbers, flags and text. A getter looks
 * at the kind of args[i], converts the kinds it accepts, and otherwise reports through
 * argument_error and returns a fallback: 0, false, null, or -1 from arg_number_or_pointer.
 * arg_int32, arg_uint32, arg_int64 and arg_real pass strings and objects through the conversion
 * held in g_code; the other numeric getters report them as wrong types. The index is not compared
 * with an argument count, so the caller must pass one that exists.
 */
#include "engine/code/argument_getters.h"

#include <cmath>

#include "engine/code/argument_conversion.h"
#include "engine/code/builtin_call.h"
#include "engine/code/code_state.h"
#include "engine/code/error_channel.h"
#include "engine/code/value_conversions.h"

namespace {

void argument_error(const ScriptValue* args, int i, const char* expecting) {
    runtime_error("%s argument %d incorrect type (%s) expecting a %s",
                  g_code.builtin_call.name != nullptr ? g_code.builtin_call.name : "", i + 1,
                  value_kind_name(&args[i]), expecting);
}

bool is_finite(double x) {
    return std::isfinite(x);
}

bool is_text_or_object(uint32_t kind) {
    return kind == VALUE_STRING || kind == VALUE_OBJECT;
}

// A string or object argument as a number, by the object runtime's conversion.
double converted(const ScriptValue* arg) {
    ScriptValue number(0.0);
    // The callback's result is ignored and `real` is read without looking at the kind, so the
    // callback must leave a real in `number`.
    if (g_code.number_conversion != nullptr) g_code.number_conversion(&number, arg);
    return number.real;
}

}  // namespace

void arg_set_number_conversion(ArgumentNumberConversion conversion) {
    g_code.number_conversion = conversion;
}

// 64-bit integers and pointers keep just their low 32 bits: 4294967301 (2^32 + 5) comes back as 5.
int32_t arg_number_or_pointer(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    switch (a.kind_of()) {
        case VALUE_REAL:
            return real_truncate_int32(a.real);
        case VALUE_INT32:
            return a.i32;
        case VALUE_INT64:
        case VALUE_PTR:
            return int32_t(uint32_t(uint64_t(a.i64)));
        default:
            argument_error(args, i, "Number or Pointer");
            return -1;
    }
}

// The test for true depends on the kind: a real must exceed 0.5, so 0.5 itself is false; an
// integer must be positive, so -1 is false; a bool is true for anything but 0.0.
bool arg_bool(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    switch (a.kind_of()) {
        case VALUE_REAL:
            return a.real > 0.5;
        case VALUE_BOOL:
            return a.real != 0.0;
        case VALUE_INT32:
            return a.i32 > 0;
        case VALUE_INT64:
            return a.i64 > 0;
        default:
            argument_error(args, i, "Number (VQGB)");
            return false;
    }
}

int32_t arg_int32(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    const uint32_t kind = a.kind_of();
    if (kind == VALUE_REAL || kind == VALUE_BOOL || is_text_or_object(kind)) {
        // A bool keeps its value in `real`, so it shares the path of reals. NaN and infinities
        // have no integer value and are turned into 0 before truncation.
        const double x = is_text_or_object(kind) ? converted(&a) : a.real;
        return is_finite(x) ? real_truncate_int32(x) : 0;
    }
    if (kind == VALUE_INT32) return a.i32;
    if (kind == VALUE_INT64) return int32_t(uint32_t(uint64_t(a.i64)));
    argument_error(args, i, "Number (VQGI32)");
    return 0;
}

uint32_t arg_uint32(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    const uint32_t kind = a.kind_of();
    if (kind == VALUE_REAL || kind == VALUE_BOOL || is_text_or_object(kind)) {
        const double x = is_text_or_object(kind) ? converted(&a) : a.real;
        // Going through 64 bits keeps reals above the int32 range: 3000000000.0 stays 3000000000,
        // and -1.0 wraps to 4294967295.
        return is_finite(x) ? uint32_t(uint64_t(real_truncate_int64(x))) : 0;
    }
    if (kind == VALUE_INT32) return uint32_t(a.i32);
    if (kind == VALUE_INT64) return uint32_t(uint64_t(a.i64));
    argument_error(args, i, "Number (VQGU32)");
    return 0;
}

int64_t arg_int64(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    const uint32_t kind = a.kind_of();
    if (kind == VALUE_REAL || kind == VALUE_BOOL || is_text_or_object(kind)) {
        const double x = is_text_or_object(kind) ? converted(&a) : a.real;
        return is_finite(x) ? real_truncate_int64(x) : 0;
    }
    if (kind == VALUE_INT32) return a.i32;
    if (kind == VALUE_INT64) return a.i64;
    argument_error(args, i, "Number");
    return 0;
}

double arg_real(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    switch (a.kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            // The finite test covers reals and bools; a converted string or object is returned as
            // the conversion left it.
            return is_finite(a.real) ? a.real : 0.0;
        case VALUE_STRING:
        case VALUE_OBJECT:
            return converted(&a);
        case VALUE_INT32:
            return a.i32;
        case VALUE_INT64:
            return double(a.i64);
        default:
            argument_error(args, i, "Number (VQGR)");
            return 0.0;
    }
}

float arg_float(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    switch (a.kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            return is_finite(a.real) ? float(a.real) : 0.0f;
        case VALUE_INT32:
            return float(a.i32);
        case VALUE_INT64:
            return float(a.i64);
        default:
            argument_error(args, i, "Number (VQGF)");
            return 0.0f;
    }
}

const char* arg_string(ScriptValue* args, int i) {
    const ScriptValue& a = args[i];
    switch (a.kind_of()) {
        case VALUE_STRING:
            return value_get_text(&a);
        case VALUE_OBJECT:
            // An object gives null without a message, so callers must expect null even when
            // nothing was reported.
            return nullptr;
        default:
            argument_error(args, i, "String (VQGS)");
            return nullptr;
    }
}
