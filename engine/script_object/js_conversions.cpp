#include "engine/script_object/js_conversions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/code/script_value.h"

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

double text_to_number(const char* text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (text == nullptr) return 0.0;
    const char* begin = text;
    while (is_space(*begin)) ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && is_space(end[-1])) --end;
    if (begin == end) return 0.0;
    const size_t length = size_t(end - begin);
    if (length > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        double value = 0.0;
        for (const char* p = begin + 2; p < end; ++p) {
            const int digit = hex_digit(*p);
            if (digit < 0) return nan;
            value = value * 16.0 + digit;
        }
        return value;
    }
    const char* body = begin;
    double sign = 1.0;
    if (*body == '+' || *body == '-') {
        if (*body == '-') sign = -1.0;
        ++body;
    }
    if (size_t(end - body) == 8 && std::strncmp(body, "Infinity", 8) == 0)
        return sign * std::numeric_limits<double>::infinity();
    // A decimal literal: digits, an optional fraction, an optional exponent.
    const char* p = body;
    bool digits = false;
    while (p < end && is_digit(*p)) ++p, digits = true;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && is_digit(*p)) ++p, digits = true;
    }
    if (!digits) return nan;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !is_digit(*p)) return nan;
        while (p < end && is_digit(*p)) ++p;
    }
    if (p != end) return nan;
    return std::strtod(begin, nullptr);
}

}  // namespace

int JS_ToNumber(ScriptValue* out, const ScriptValue* value) {
    double number = 0.0;
    int status = 0;
    switch (value->kind_of()) {
        case VALUE_REAL:
        case VALUE_BOOL:
            number = value->real;
            break;
        case VALUE_INT32:
            number = value->i32;
            break;
        case VALUE_INT64:
            number = double(value->i64);
            break;
        case VALUE_STRING:
            number = text_to_number(value_get_text(value));
            break;
        case VALUE_UNDEFINED:
            number = std::numeric_limits<double>::quiet_NaN();
            break;
        case VALUE_NULL:
            number = 0.0;
            break;
        default:
            status = 1;
            break;
    }
    value_set_real(out, number);
    return status;
}
