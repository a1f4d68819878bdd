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

// Operators of the C++ surface.
ScriptValue operator+(const ScriptValue& a, const ScriptValue& b);
ScriptValue operator-(const ScriptValue& a, const ScriptValue& b);
ScriptValue operator*(const ScriptValue& a, const ScriptValue& b);
ScriptValue operator/(const ScriptValue& a, const ScriptValue& b);
ScriptValue operator+(const ScriptValue& a, double b);
ScriptValue operator-(const ScriptValue& a, double b);
ScriptValue operator*(const ScriptValue& a, double b);
ScriptValue operator/(const ScriptValue& a, double b);
ScriptValue operator+(double a, const ScriptValue& b);
ScriptValue operator-(double a, const ScriptValue& b);
ScriptValue operator*(double a, const ScriptValue& b);
ScriptValue operator/(double a, const ScriptValue& b);
