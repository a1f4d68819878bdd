#pragma once
// Arithmetic on values for compiled code. The left operand's kind decides the arithmetic; the
// operators that return a new value write it into `result` (which may be one of the operands) and
// leave the operands unchanged, except the in-place ones.

#include <cmath>
#include <cstdint>

#include "engine/code/script_value.h"

struct ScriptTextBuilder;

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

// The script's other operators, as the interpreter's instructions work them (bytecode_operators):
// mod and div, the bitwise ones and shifts on numbers taken as integers, negation, complement. A
// number's answer allocates nothing; an operator that does not apply raises the instruction's
// error, and the left operand (or the operand) comes back unchanged.
namespace value_arithmetic {
enum class Instruction : uint8_t {
    mod,
    int_div,
    bit_and,
    bit_or,
    bit_xor,
    shift_left,
    shift_right,
    negate,
    complement
};
ScriptValue binary(Instruction op, const ScriptValue& a, const ScriptValue& b);
ScriptValue unary(Instruction op, const ScriptValue& a);
}  // namespace value_arithmetic

// The remainder of reals as fmod gives it; a divisor below 1e-10 in size raises.
inline ScriptValue operator%(const ScriptValue& a, const ScriptValue& b) {
    if (value_arithmetic::real_or_bool(a) && value_arithmetic::real_or_bool(b) &&
        !(std::fabs(b.real) < 1e-10))
        return ScriptValue(std::fmod(a.real, b.real));
    return value_arithmetic::binary(value_arithmetic::Instruction::mod, a, b);
}
inline ScriptValue operator%(const ScriptValue& a, double b) {
    return a % ScriptValue(b);
}
inline ScriptValue operator%(double a, const ScriptValue& b) {
    return ScriptValue(a) % b;
}
// A real or a bool changes sign and keeps its kind.
inline ScriptValue operator-(const ScriptValue& a) {
    if (value_arithmetic::real_or_bool(a)) return value_arithmetic::real_like(a, -a.real);
    return value_arithmetic::unary(value_arithmetic::Instruction::negate, a);
}
inline ScriptValue operator~(const ScriptValue& a) {
    return value_arithmetic::unary(value_arithmetic::Instruction::complement, a);
}
#define VALUE_BITWISE_OP(op, instruction)                                                  \
    inline ScriptValue operator op(const ScriptValue& a, const ScriptValue& b) {           \
        return value_arithmetic::binary(value_arithmetic::Instruction::instruction, a, b); \
    }                                                                                      \
    inline ScriptValue operator op(const ScriptValue& a, double b) {                       \
        return a op ScriptValue(b);                                                        \
    }                                                                                      \
    inline ScriptValue operator op(double a, const ScriptValue& b) {                       \
        return ScriptValue(a) op b;                                                        \
    }
VALUE_BITWISE_OP(&, bit_and)
VALUE_BITWISE_OP(|, bit_or)
VALUE_BITWISE_OP(^, bit_xor)
VALUE_BITWISE_OP(<<, shift_left)
VALUE_BITWISE_OP(>>, shift_right)
#undef VALUE_BITWISE_OP

inline ScriptValue& operator%=(ScriptValue& a, const ScriptValue& b) {
    return a = a % b;
}
inline ScriptValue& operator&=(ScriptValue& a, const ScriptValue& b) {
    return a = a & b;
}
inline ScriptValue& operator|=(ScriptValue& a, const ScriptValue& b) {
    return a = a | b;
}
inline ScriptValue& operator^=(ScriptValue& a, const ScriptValue& b) {
    return a = a ^ b;
}

namespace code {
// The script's div: the quotient of the operands truncated to integers (a zero divisor raises).
inline ScriptValue div(const ScriptValue& a, const ScriptValue& b) {
    return value_arithmetic::binary(value_arithmetic::Instruction::int_div, a, b);
}
inline ScriptValue div(const ScriptValue& a, double b) {
    return div(a, ScriptValue(b));
}
inline ScriptValue div(double a, const ScriptValue& b) {
    return div(ScriptValue(a), b);
}
// The script's ^^ (and, or and not are &&, || and !, which take values as they are tested).
inline bool logical_xor(const ScriptValue& a, const ScriptValue& b) {
    return bool(a) != bool(b);
}
}  // namespace code
