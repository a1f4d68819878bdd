#pragma once
// Type conversions of the object runtime: ToPrimitive with [[DefaultValue]], ToBoolean, ToNumber
// with its text parser, ToInteger, ToInt32, ToUint32, ToString with the shortest number text,
// ToObject, the radix digit writers and the white-space test. Conversions that can run script code
// return a status: 0 done, 1 impossible (the caller throws), 2 an exception is pending.

#include <cstddef>
#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/script_object/js_conversions_types.h"

class VQObjectBase;

// The NaN the conversions produce.
double JS_NaN();

int F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* value, uint32_t hint);
int JS_Object_DefaultValue(VQObjectBase* object, ScriptValue* out, uint32_t hint);
bool JS_ToBoolean(const ScriptValue* value);
// Kinds without a standard type leave out as it was and report 0.
int JS_ToNumber(ScriptValue* out, const ScriptValue* value);
// The number a text reads as (the string rule of ToNumber).
double JS_TextToNumber(const char* text);
double JS_ToInteger(const ScriptValue* value);
int JS_ToInt32(ScriptValue* out, const ScriptValue* value);
int JS_ToUint32(ScriptValue* out, const ScriptValue* value);
int JS_ToString(ScriptValue* out, const ScriptValue* value);
// The text of a number as ToString writes it, into a buffer of at least 32 bytes.
void JS_NumberToText(double number, char* buffer, size_t size);

// Shortest digits of a double: "NaN", "Infinity", "-Infinity", "0", "-0", or the digits with
// sign written out; the end of the text, or null when the buffer holds fewer than 10 bytes.
char* JS_FormatNumber(char* buffer, double number, size_t size);
// Lays out digits d1..dk with decimal exponent n (value 0.d1..dk × 10^n); null when it does not fit.
char* JS_FormatDigits(char* buffer, size_t size, const char* digits, int32_t count, int32_t exponent);

int F_JS_ToObject(ScriptValue* out, const ScriptValue* value);
int JS_ObjectFromValue(ScriptValue* out, int argc, const ScriptValue* value);
int JS_ToObjectNoWrap(ScriptValue* out, const ScriptValue* value);

bool is_nan_or_infinite(double number);
bool JS_IsWhiteSpace(int32_t code_point);
int JS_DigitValue(int32_t character, int radix);
bool JS_IsRadixDigit(int32_t character, int radix);
// Digits of a non-negative integral double in radix 2..36; the count written (terminated), or -1
// when they do not fit the buffer.
int JS_IntegerDigits(double number, int radix, char* buffer, size_t size);
// Digits of a fraction in [0, 1); stops when the fraction reaches 0 or the buffer is full.
int JS_FractionDigits(double fraction, int radix, char* buffer, size_t size);
uint16_t JS_StringCodeUnitAt(const ScriptValue* value, int32_t index);

void JS_isNaN(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_isFinite(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

JSWrapperMakers& js_wrapper_makers();

// The built-ins' argument getters read string and object arguments through ToNumber; a step of
// start-up.
void argument_conversion_install();
