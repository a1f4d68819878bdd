#include "engine/script_object/js_conversions.h"

#include <utf8proc.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/utf8_text.h"
#include "engine/code/argument_conversion.h"
#include "engine/code/consoles.h"
#include "engine/code/error_channel.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_utf16.h"
#include "engine/script_object/script_object_state.h"

namespace {

constexpr const char* kLowerDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr const char* kUpperDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool is_decimal(char c) {
    return c >= '0' && c <= '9';
}

// Skips white space from the cursor; returns the position of the first other character.
const char* skip_white_space(const char* p) {
    for (;;) {
        const char* at = p;
        const uint16_t code = utf8_next(&p);
        if (code == 0 || !JS_IsWhiteSpace(code)) return at;
    }
}

// The end of a decimal literal starting at p (sign, digits, fraction, exponent), or p when it holds
// no digits.
const char* decimal_literal_end(const char* p) {
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (is_decimal(*p)) ++p, digits = true;
    if (*p == '.') {
        ++p;
        while (is_decimal(*p)) ++p, digits = true;
    }
    if (!digits) return start;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (is_decimal(*e)) {
            while (is_decimal(*e)) ++e;
            p = e;
        }
    }
    return p;
}

double parse_decimal(const char* begin, const char* end) {
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(begin, end, value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod gives the infinity or the zero.
        value = std::strtod(std::string(begin, end).c_str(), nullptr);
    }
    return negative ? -value : value;
}

uint32_t hint_of(VQObjectBase* object, uint32_t hint) {
    if (hint == VALUE_STRING) return VALUE_STRING;
    if (hint == VALUE_REAL || hint == VALUE_INT32 || hint == VALUE_INT64) return VALUE_REAL;
    return JS_ClassIs(object, "Date") ? VALUE_STRING : VALUE_REAL;
}

double number_of_kind(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_INT32:
            return value->i32;
        case VALUE_INT64:
            return double(value->i64);
        default:
            return value->real;
    }
}

void make_wrapper(ScriptValue* out, const ScriptValue* primitive, const char* class_name,
                  VQObjectBase* prototype) {
    ScriptValue object;
    JS_InitOrdinaryObject(&object);
    if (prototype != nullptr) object.object->set_prototype(prototype);
    object.object->set_class_name(class_name);
    JS_SetOwnValue(object.object, "[[PrimitiveValue]]", primitive, 0);
    value_assign(out, &object);
}

void wrap(ScriptValue* out, const ScriptValue* value) {
    const JSWrapperMakers& makers = js_wrapper_makers();
    const JSRealm& realm = js_realm();
    switch (value->kind_of()) {
        case VALUE_STRING:
            if (makers.string != nullptr) return makers.string(out, value);
            return make_wrapper(out, value, "String", realm.string_prototype);
        case VALUE_BOOL:
            if (makers.boolean != nullptr) return makers.boolean(out, value);
            return make_wrapper(out, value, "Boolean", realm.boolean_prototype);
        default: {
            ScriptValue number(number_of_kind(value));
            if (makers.number != nullptr) return makers.number(out, &number);
            return make_wrapper(out, &number, "Number", realm.number_prototype);
        }
    }
}

}  // namespace

double JS_NaN() {
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double nan;
    std::memcpy(&nan, &bits, sizeof nan);
    return nan;
}

bool is_nan_or_infinite(double number) {
    uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

bool JS_IsWhiteSpace(int32_t code_point) {
    switch (code_point) {
        case 0x20:
        case 0x09:
        case 0x0A:
        case 0x0D:
        case 0x0B:
        case 0xA0:
        case 0x0C:
        case 0x2028:
            return true;
        default:
            break;
    }
    if (code_point <= 0xA0 || code_point > 0x10FFFF) return false;
    switch (utf8proc_category(code_point)) {
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO:
            return true;
        default:
            return false;
    }
}

int JS_DigitValue(int32_t character, int radix) {
    if (radix < 1 || radix > 36) return -1;
    for (int i = 0; i < radix; ++i) {
        if (character == kLowerDigits[i] || character == kUpperDigits[i]) return i;
    }
    return -1;
}

bool JS_IsRadixDigit(int32_t character, int radix) {
    return JS_DigitValue(character, radix) >= 0;
}

double JS_TextToNumber(const char* text) {
    if (text == nullptr) return 0.0;
    const char* p = skip_white_space(text);
    if (*p == '\0') return 0.0;
    double value = 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (!JS_IsRadixDigit(uint8_t(*p), 16)) return JS_NaN();
        uint32_t accumulated = 0;  // wraps like a signed 32-bit integer
        for (int digit; (digit = JS_DigitValue(uint8_t(*p), 16)) >= 0; ++p)
            accumulated = accumulated * 16u + uint32_t(digit);
        value = int32_t(accumulated);
    } else if (*p == 'I' || ((*p == '+' || *p == '-') && p[1] == 'I')) {
        const bool negative = *p == '-';
        if (*p != 'I') ++p;
        if (std::strncmp(p, "Infinity", 8) != 0) return JS_NaN();
        p += 8;
        value = negative ? -HUGE_VAL : HUGE_VAL;
    } else if (*p == '+' || *p == '-' || *p == '.' || is_decimal(*p)) {
        const char* end = decimal_literal_end(p);
        if (end == p) return JS_NaN();
        value = parse_decimal(p, end);
        p = end;
    } else {
        return JS_NaN();
    }
    if (*skip_white_space(p) != '\0') return JS_NaN();
    return value;
}

int JS_Object_DefaultValue(VQObjectBase* object, ScriptValue* out, uint32_t hint) {
    const bool string_first = hint_of(object, hint) == VALUE_STRING;
    const char* order[2] = {string_first ? "toString" : "valueOf", string_first ? "valueOf" : "toString"};
    for (const char* name : order) {
        ScriptValue method;
        JS_Get(object, &method, name);
        if (!JS_IsCallable(&method)) continue;
        ScriptValue result;
        if (JS_CallFunction(object, &result, method.object, 0, nullptr) == 2) return 2;
        if (JS_IsPrimitive(&result)) {
            value_assign(out, &result);
            return 0;
        }
    }
    return 1;
}

int F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* value, uint32_t hint) {
    if (JS_IsPrimitive(value)) {
        value_assign(out, value);
        return 0;
    }
    if (value->kind_of() == VALUE_OBJECT && value->object != nullptr)
        return JS_Object_DefaultValue(value->object, out, hint);
    runtime_error("unhandled type for F_JS_ToPrimitive");
    return 1;
}

bool JS_ToBoolean(const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
            return !(value->real == 0.0 || std::isnan(value->real));
        case VALUE_STRING: {
            const char* text = value_get_text(value);
            return text != nullptr && *text != '\0';
        }
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return false;
        case VALUE_OBJECT:
            return true;
        case VALUE_INT32:
            return value->i32 != 0;
        case VALUE_INT64:
            return value->i64 != 0;
        case VALUE_BOOL:
            return value->real != 0.0;
        default:
            runtime_error("unhandled type (%d) for JS_ToBoolean", int(value->kind_of()));
            return false;
    }
}

int JS_ToNumber(ScriptValue* out, const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
            value_set_real(out, number_of_kind(value));
            return 0;
        case VALUE_STRING:
            value_set_real(out, JS_TextToNumber(value_get_text(value)));
            return 0;
        case VALUE_UNDEFINED:
            value_set_real(out, JS_NaN());
            return 0;
        case VALUE_NULL:
            value_set_real(out, 0.0);
            return 0;
        case VALUE_OBJECT: {
            ScriptValue primitive;
            const int status = F_JS_ToPrimitive(&primitive, value, VALUE_REAL);
            if (status != 0) return status;
            return JS_ToNumber(out, &primitive);
        }
        default:
            return 0;
    }
}

double JS_ToInteger(const ScriptValue* value) {
    ScriptValue number(0.0);
    JS_ToNumber(&number, value);
    const double x = number.real;
    if (std::isnan(x)) return 0.0;
    if (x == 0.0 || std::isinf(x)) return x;
    return x < 0 ? -std::floor(-x) : std::floor(x);
}

namespace {

// sign × floor(|x|) as a signed 64-bit integer; magnitudes of 2^63 and above give the smallest one.
int64_t truncate_int64(double x) {
    const double t = std::trunc(x);
    if (!(std::fabs(t) < 9223372036854775808.0)) return INT64_MIN;
    return int64_t(t);
}

int to_32_bits(ScriptValue* out, const ScriptValue* value, bool is_signed) {
    ScriptValue number(0.0);
    const int status = JS_ToNumber(&number, value);
    if (status != 0) return status;
    const double x = number.real;
    if (std::isnan(x) || std::isinf(x) || x == 0.0) {
        value_set_real(out, 0.0);
        return 0;
    }
    const uint32_t low = uint32_t(uint64_t(truncate_int64(x)));
    value_set_real(out, is_signed ? double(int32_t(low)) : double(low));
    return 0;
}

}  // namespace

int JS_ToInt32(ScriptValue* out, const ScriptValue* value) {
    return to_32_bits(out, value, true);
}

int JS_ToUint32(ScriptValue* out, const ScriptValue* value) {
    return to_32_bits(out, value, false);
}

char* JS_FormatDigits(char* buffer, size_t size, const char* digits, int32_t count, int32_t exponent) {
    if (size < size_t(count) + 6) return nullptr;
    std::string text;
    if (exponent <= -6 || exponent > count + 20) {
        text.push_back(digits[0]);
        if (count > 1) {
            text.push_back('.');
            text.append(digits + 1, size_t(count - 1));
        }
        text.push_back('e');
        text.push_back(exponent - 1 >= 0 ? '+' : '-');
        text += std::to_string(std::abs(exponent - 1));
    } else if (exponent <= 0) {
        text = "0.";
        text.append(size_t(-exponent), '0');
        text.append(digits, size_t(count));
    } else if (exponent >= count) {
        text.append(digits, size_t(count));
        text.append(size_t(exponent - count), '0');
    } else {
        text.append(digits, size_t(exponent));
        text.push_back('.');
        text.append(digits + exponent, size_t(count - exponent));
    }
    if (text.size() + 1 > size) return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer + text.size();
}

char* JS_FormatNumber(char* buffer, double number, size_t size) {
    if (buffer == nullptr || size < 10) return nullptr;
    const char* special = nullptr;
    if (std::isnan(number))
        special = "NaN";
    else if (std::isinf(number))
        special = number > 0 ? "Infinity" : "-Infinity";
    else if (number == 0.0)
        special = std::signbit(number) ? "-0" : "0";
    if (special != nullptr) {
        std::strcpy(buffer, special);
        return buffer + std::strlen(special);
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e±x.
    char scientific[64];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(number),
                                       std::chars_format::scientific);
    *written.ptr = '\0';
    char digits[32];
    int32_t count = 0;
    const char* p = scientific;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    const int32_t exponent = int32_t(std::strtol(p + 1, nullptr, 10)) + 1;
    char* out = buffer;
    size_t room = size;
    if (number < 0) {
        *out++ = '-';
        --room;
    }
    return JS_FormatDigits(out, room, digits, count, exponent);
}

void JS_NumberToText(double number, char* buffer, size_t size) {
    if (number == 0.0 && size >= 2) {
        std::strcpy(buffer, "0");
        return;
    }
    if (JS_FormatNumber(buffer, number, size) == nullptr && size > 0) buffer[0] = '\0';
}

int JS_ToString(ScriptValue* out, const ScriptValue* value) {
    ScriptValue result;
    JS_SetUnset(&result);
    switch (value->kind_of()) {
        case VALUE_STRING:
            value_assign(&result, value);
            break;
        case VALUE_UNDEFINED:
            text_set(&result, "undefined");
            break;
        case VALUE_NULL:
            text_set(&result, "null");
            break;
        case VALUE_BOOL:
            text_set(&result, value->real != 0.0 ? "true" : "false");
            break;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64: {
            char text[256];
            JS_NumberToText(number_of_kind(value), text, sizeof text);
            text_set(&result, text);
            break;
        }
        case VALUE_OBJECT: {
            if (value->object == nullptr) {
                text_set(&result, "[[unknown]]");
                break;
            }
            ScriptValue primitive;
            const int status = F_JS_ToPrimitive(&primitive, value, VALUE_STRING);
            if (status != 0) return status;
            return JS_ToString(out, &primitive);
        }
        default:
            text_set(&result, "[[unknown]]");
            break;
    }
    value_assign(out, &result);
    return 0;
}

int F_JS_ToObject(ScriptValue* out, const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_STRING:
        case VALUE_BOOL:
            wrap(out, value);
            return 0;
        case VALUE_OBJECT:
            value_assign(out, value);
            return 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return 1;
        default:
            runtime_error("unhandled type (%d) for F_JS_ToObject", int(value->kind_of()));
            return 1;
    }
}

int JS_ObjectFromValue(ScriptValue* out, int, const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_STRING:
        case VALUE_BOOL:
            wrap(out, value);
            return 0;
        case VALUE_OBJECT:
            value_assign(out, value);
            return 0;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return 1;
        default:
            runtime_error("Calling ToObject on an unhandled type %d", int(value->kind_of()));
            return 1;
    }
}

int JS_ToObjectNoWrap(ScriptValue* out, const ScriptValue* value) {
    switch (value->kind_of()) {
        case VALUE_OBJECT:
            value_assign(out, value);
            return 0;
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            OutputConsole.Output(
                "should be converting this to a Boolean or Number but they don't exist yet\n");
            return 1;
        case VALUE_STRING:
            OutputConsole.Output("should be converting this to a String but they don't exist yet\n");
            return 1;
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            return 1;
        default:
            runtime_error("unhandled type for F_JS_ToObject");
            return 1;
    }
}

int JS_IntegerDigits(double number, int radix, char* buffer, size_t size) {
    if (radix < 2 || radix > 36 || size == 0) return -1;
    std::string reversed;
    double value = std::floor(std::fabs(number));
    if (!std::isfinite(value)) return -1;
    do {
        reversed.push_back(kLowerDigits[int(std::fmod(value, radix))]);
        value = std::floor(value / radix);
    } while (value > 0);
    if (reversed.size() + 1 > size) return -1;
    for (size_t i = 0; i < reversed.size(); ++i) buffer[i] = reversed[reversed.size() - 1 - i];
    buffer[reversed.size()] = '\0';
    return int(reversed.size());
}

int JS_FractionDigits(double fraction, int radix, char* buffer, size_t size) {
    if (radix < 2 || radix > 36 || size == 0) return 0;
    if (!(fraction >= 0.0 && fraction < 1.0)) fraction = 0.0;  // only a fraction has these digits
    size_t count = 0;
    while (fraction > 0 && count + 1 < size) {
        fraction *= radix;
        const double digit = std::floor(fraction);
        buffer[count++] = kLowerDigits[int(digit)];
        fraction -= digit;
    }
    buffer[count] = '\0';
    return int(count);
}

uint16_t JS_StringCodeUnitAt(const ScriptValue* value, int32_t index) {
    if (index < 0 || value->kind_of() != VALUE_STRING) return 0;
    Utf8Cursor cursor(value_get_text(value));
    int32_t unit = 0;
    for (int32_t code; (code = cursor.next()) != 0;) {
        if (code <= 0xFFFF) {
            if (unit == index) return uint16_t(code);
            ++unit;
            continue;
        }
        if (unit == index) return uint16_t(0xD800 + ((code - 0x10000) >> 10));
        if (unit + 1 == index) return uint16_t(0xDC00 + (code & 0x3FF));
        unit += 2;
    }
    return 0;
}

namespace {

double argument_number(int argc, ScriptValue* args) {
    ScriptValue undefined;
    ScriptValue number(0.0);
    JS_ToNumber(&number, argc > 0 ? &args[0] : &undefined);
    return number.real;
}

}  // namespace

void JS_isNaN(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_SetBool(&result, std::isnan(argument_number(argc, args)));
}

void JS_isFinite(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_SetBool(&result, !is_nan_or_infinite(argument_number(argc, args)));
}

JSWrapperMakers& js_wrapper_makers() {
    return g_script_object.wrapper_makers;
}

void argument_conversion_install() {
    arg_set_number_conversion(JS_ToNumber);
}
