#pragma once
// Arithmetic on values for compiled code. The left operand's kind decides the arithmetic; the
// operators that return a new value write it into `result` (which may be one of the operands) and
// leave the operands unchanged, except the in-place ones.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/code/text_builder.h"

// In place.
ScriptValue* value_add_assign(ScriptValue* left, const ScriptValue* right);
ScriptValue* value_mul_assign(ScriptValue* left, const ScriptValue* right);

// Value and value.
void value_add(ScriptValue* result, const ScriptValue* left, const ScriptValue* right);
void value_sub(ScriptValue* result, const ScriptValue* left, const ScriptValue* right);
void value_mul(ScriptValue* result, const ScriptValue* left, const ScriptValue* right);
void value_div(ScriptValue* result, const ScriptValue* left, const ScriptValue* right);

// Value and plain number.
void value_add_int(ScriptValue* result, const ScriptValue* left, int32_t n);
void value_add_float(ScriptValue* result, const ScriptValue* left, float f);
void value_add_real(ScriptValue* result, const ScriptValue* left, double x);
void value_sub_int(ScriptValue* result, const ScriptValue* left, int32_t n);
void value_div_real(ScriptValue* result, const ScriptValue* left, double x);
void value_mul_int(ScriptValue* result, const ScriptValue* left, int32_t n);
void value_mul_real(ScriptValue* result, const ScriptValue* left, double x);

// Plain number and value: the result is a real.
void real_add_value(ScriptValue* result, double x, const ScriptValue* v);
void int_add_value(ScriptValue* result, int32_t x, const ScriptValue* v);
void float_add_value(ScriptValue* result, float x, const ScriptValue* v);
void int_sub_value(ScriptValue* result, int32_t x, const ScriptValue* v);
void real_sub_value(ScriptValue* result, double x, const ScriptValue* v);
void real_mul_value(ScriptValue* result, double x, const ScriptValue* v);
void int_mul_value(ScriptValue* result, int32_t x, const ScriptValue* v);
void real_div_value(ScriptValue* result, double x, const ScriptValue* v);

// Postfix increment: result is the value before; the value goes up by one.
void value_post_increment(ScriptValue* value, ScriptValue* result);

// "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)".
void value_operator_type_error(const char* op, const ScriptValue* left, const ScriptValue* right);
// Appends a value's text form to a text builder.
void text_builder_append_value(ScriptTextBuilder* builder, const ScriptValue* value);

// Operators of the C++ surface. A real (or a bool) on the left with a real on the right takes the
// arithmetic inline, with the result the value functions above give: a real on the left keeps its
// kind word and flags (not its ownership), a plain number on the left gives a plain real. Any other
// pair goes through those functions.
namespace value_arithmetic {
inline bool real_or_bool(const ScriptValue& value) {
    const uint32_t kind = value.kind_of();
    return kind == VALUE_REAL || kind == VALUE_BOOL;
}
inline bool reals(const ScriptValue& left, const ScriptValue& right) {
    return real_or_bool(left) && right.kind_of() == VALUE_REAL;
}
// The real x in the left operand's kind word and flags.
inline ScriptValue real_like(const ScriptValue& left, double x) {
    ScriptValue result(x);
    result.flags = left.flags & ~VALUE_FLAG_OWNED;
    result.kind = left.kind;
    return result;
}
// Any kinds, through the value functions.
ScriptValue add(const ScriptValue& a, const ScriptValue& b);
ScriptValue subtract(const ScriptValue& a, const ScriptValue& b);
ScriptValue multiply(const ScriptValue& a, const ScriptValue& b);
ScriptValue divide(const ScriptValue& a, const ScriptValue& b);
ScriptValue add(const ScriptValue& a, double b);
ScriptValue multiply(const ScriptValue& a, double b);
ScriptValue divide(const ScriptValue& a, double b);
ScriptValue add(double a, const ScriptValue& b);
ScriptValue subtract(double a, const ScriptValue& b);
ScriptValue multiply(double a, const ScriptValue& b);
ScriptValue divide(double a, const ScriptValue& b);
}  // namespace value_arithmetic

inline ScriptValue operator+(const ScriptValue& a, const ScriptValue& b) {
    if (value_arithmetic::reals(a, b)) return value_arithmetic::real_like(a, a.real + b.real);
    return value_arithmetic::add(a, b);
}
inline ScriptValue operator-(const ScriptValue& a, const ScriptValue& b) {
    if (value_arithmetic::reals(a, b)) return value_arithmetic::real_like(a, a.real - b.real);
    return value_arithmetic::subtract(a, b);
}
inline ScriptValue operator*(const ScriptValue& a, const ScriptValue& b) {
    if (value_arithmetic::reals(a, b)) return value_arithmetic::real_like(a, a.real * b.real);
    return value_arithmetic::multiply(a, b);
}
inline ScriptValue operator/(const ScriptValue& a, const ScriptValue& b) {
    if (value_arithmetic::reals(a, b)) return value_arithmetic::real_like(a, a.real / b.real);
    return value_arithmetic::divide(a, b);
}
inline ScriptValue operator+(const ScriptValue& a, double b) {
    if (value_arithmetic::real_or_bool(a)) return value_arithmetic::real_like(a, a.real + b);
    return value_arithmetic::add(a, b);
}
inline ScriptValue operator-(const ScriptValue& a, double b) {
    if (value_arithmetic::real_or_bool(a)) return value_arithmetic::real_like(a, a.real - b);
    return value_arithmetic::subtract(a, ScriptValue(b));
}
inline ScriptValue operator*(const ScriptValue& a, double b) {
    if (value_arithmetic::real_or_bool(a)) return value_arithmetic::real_like(a, a.real * b);
    return value_arithmetic::multiply(a, b);
}
inline ScriptValue operator/(const ScriptValue& a, double b) {
    if (value_arithmetic::real_or_bool(a)) return value_arithmetic::real_like(a, a.real / b);
    return value_arithmetic::divide(a, b);
}
inline ScriptValue operator+(double a, const ScriptValue& b) {
    if (b.kind_of() == VALUE_REAL) return ScriptValue(a + b.real);
    return value_arithmetic::add(a, b);
}
inline ScriptValue operator-(double a, const ScriptValue& b) {
    if (b.kind_of() == VALUE_REAL) return ScriptValue(a - b.real);
    return value_arithmetic::subtract(a, b);
}
inline ScriptValue operator*(double a, const ScriptValue& b) {
    if (b.kind_of() == VALUE_REAL) return ScriptValue(a * b.real);
    return value_arithmetic::multiply(a, b);
}
inline ScriptValue operator/(double a, const ScriptValue& b) {
    if (b.kind_of() == VALUE_REAL) return ScriptValue(a / b.real);
    return value_arithmetic::divide(a, b);
}
