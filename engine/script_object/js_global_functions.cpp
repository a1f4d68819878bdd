// The global functions parseInt and parseFloat.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

// The argument's text after the leading blanks (vertical tab is not one); false when it has none.
bool argument_text(int argc, ScriptValue* args, const char* message, std::string* text) {
    ScriptValue converted;
    // Status 1 throws the caller's own message; any other non-zero status just returns false.
    // Either way the caller stops without writing its result.
    const int status = JS_ToString(&converted, &JS_Argument(argc, args, 0));
    if (status == 1) JS_ThrowTypeError(message);
    if (status != 0) return false;
    const char* p = value_get_text(&converted);
    while (*p == '\t' || *p == '\n' || *p == '\f' || *p == '\r' || *p == ' ') ++p;
    *text = p;
    return true;
}

bool hex_prefix(const char* p) {
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

}  // namespace

void JS_parseInt(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 0) {
        result = JS_NaN();
        return;
    }
    std::string text;
    if (!argument_text(argc, args, "parseInt expects a string as the first argument", &text)) return;
    const char* p = text.c_str();
    int32_t sign = 1;
    if (*p == '-') {
        sign = -1;
        ++p;
    } else if (*p == '+') {
        ++p;
    }
    ScriptValue radix_value;
    if (JS_ToInt32(&radix_value, &JS_Argument(argc, args, 1)) != 0) return;
    auto radix = int32_t(radix_value.kind_of() == VALUE_REAL ? radix_value.real : radix_value.i32);
    // A radix of 0 means that the text decides: "0x1F" is read in base 16, everything else in base
    // 10, so "010" gives 10 and not 8.
    if (radix == 0) {
        radix = 10;
        if (hex_prefix(p)) {
            p += 2;
            radix = 16;
        }
    } else if (radix < 2 || radix > 36) {
        result = JS_NaN();
        return;
    } else if (radix == 16 && hex_prefix(p)) {
        // The prefix is dropped only for base 16. With radix 10, "0x1F" stops at the x and gives
        // 0.
        p += 2;
    }
    // At least one digit is needed, so an empty text, a lone sign or a bare "0x" gives NaN. Text
    // after the last digit is ignored.
    if (!JS_IsRadixDigit(static_cast<unsigned char>(*p), radix)) {
        result = JS_NaN();
        return;
    }
    // Digits accumulate in 32 bits and wrap, as the number is read.
    uint32_t accumulator = 0;
    for (; JS_IsRadixDigit(static_cast<unsigned char>(*p), radix); ++p)
        accumulator =
            accumulator * uint32_t(radix) + uint32_t(JS_DigitValue(static_cast<unsigned char>(*p), radix));
    // The sign is applied in unsigned arithmetic, where wrapping is defined: for "-31", 4294967295
    // * 31 wraps to 4294967265, which is -31 as a signed number.
    result = double(int32_t(uint32_t(sign) * accumulator));
}

void JS_parseFloat(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc == 0) {
        result = JS_NaN();
        return;
    }
    std::string text;
    if (!argument_text(argc, args, "parseFloat expects a string as the first argument", &text)) return;
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old value would
    // mislead the test below.
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    // Text without a leading number, or a number too large for a double such as "1e999", gives
    // NaN. A result too small for the normal range also sets ERANGE but isn't infinite, so it is
    // kept.
    if (end == text.c_str() || (errno == ERANGE && std::isinf(x))) {
        result = JS_NaN();
        return;
    }
    result = x;
}
