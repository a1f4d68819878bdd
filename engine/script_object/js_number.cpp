// The Number constructor with its constants and the Number prototype with its text formats.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_function.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"

namespace {

// Prototype methods can be replaced and deleted but are not enumerable.
constexpr uint32_t kMethod = JS_WRITABLE | JS_CONFIGURABLE;
// Room for "%.20f" of the largest double with its sign (about 330 characters).
constexpr size_t kFormatSize = 400;

double js_number_real_from_bits(uint64_t bits) {
    double number = 0;
    // The limits below are given as bit patterns, so the smallest and largest doubles come out
    // exactly.
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

double number_value_of(const ScriptValue& value) {
    switch (value.kind_of()) {
        case VALUE_INT32:
            return value.i32;
        case VALUE_INT64:
            return double(value.i64);
        case VALUE_REAL:
        // A boolean keeps 1.0 or 0.0 in the same field as a real, so one read serves both.
        case VALUE_BOOL:
            return value.real;
        default:
            return JS_NaN();
    }
}

// The value of a Number this; false with a TypeError "NoMessage" when this is not a Number object.
bool this_number(CInstance* self, double* out, const char* refusal = "NoMessage") {
    VQObjectBase* object = js_this(self);
    // The class is checked before the hidden value is looked up, so an object of another class is
    // refused even if it carries a [[PrimitiveValue]] of its own.
    const ScriptValue* value =
        JS_ClassIs(object, "Number") ? JS_FindOwnValue(object, "[[PrimitiveValue]]") : nullptr;
    if (value == nullptr || value->kind_of() == VALUE_UNSET) {
        JS_ThrowTypeError(refusal);
        return false;
    }
    *out = number_value_of(*value);
    return true;
}

// ToInteger truncated to an int32; out of range counts as INT32_MIN, which every range test refuses.
int32_t integer_argument(const ScriptValue* value) {
    const double number = JS_ToInteger(value);
    // NaN fails the comparison too. An argument of 3.9 gives 3, while 1e10 gives INT32_MIN and so
    // ends in the caller's RangeError.
    if (!(number >= -2147483648.0 && number < 2147483648.0)) return INT32_MIN;
    return int32_t(number);
}

// An argument that was passed but is undefined counts as left out, like one past the count.
bool is_undefined(const ScriptValue& value) {
    const uint32_t kind = value.kind_of();
    return kind == VALUE_UNDEFINED || kind == VALUE_UNSET;
}

void number_text(ScriptValue& result, double number) {
    ScriptValue value(number);
    JS_ToString(&result, &value);
}

}  // namespace

// Number used as a plain function: it returns a bare number, where JS_Number_Construct returns an
// object. No argument gives 0, but an undefined that was passed goes through the conversion.
void JS_Number_Call(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) {
        result = 0.0;
        return;
    }
    ScriptValue number;
    const int status = JS_ToNumber(&number, &args[0]);
    if (status == 1) JS_ThrowTypeError("Could not convert to a number");
    if (status != 0) return;
    result = number;
}

void JS_Number_Construct(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* object = made.object;
    object->set_class_name("Number");
    // Read from the realm on every construction, so JS_Number_Init has to have stored the
    // prototype before the first new Number.
    object->set_prototype(js_realm().number_prototype);
    object->flags |= 1;
    ScriptValue number(0.0);
    if (argc > 0) {
        ScriptValue converted;
        // A value that does not convert leaves NaN rather than a value of another kind.
        number = JS_ToNumber(&converted, &args[0]) == 0 ? number_value_of(converted) : JS_NaN();
    }
    // This hidden value is what this_number later reads; with attributes 0 it is not writable,
    // configurable or enumerable.
    JS_SetOwnValue(object, "[[PrimitiveValue]]", &number, 0);
    result = made;
}

// Radix 10 uses the runtime's usual number text. Any other radix is built by hand: sign, digits of
// the whole part, then a point and the fraction digits if there is a fraction.
void JS_Number_prototype_toString(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                  ScriptValue* args) {
    double v = 0;
    if (!this_number(self, &v,
                     "Cannot use Number.prototype().toString on an object which is not of type Number."))
        return;
    int32_t radix = 10;
    // The radix is read only when exactly one argument is given; otherwise it stays 10.
    if (argc == 1 && !is_undefined(args[0])) radix = integer_argument(&args[0]);
    if (radix != 10 && (radix < 2 || radix > 36)) {
        JS_ThrowRangeError("Number.prototype().toString radix must be between 2 and 36 inclusive.");
        return;
    }
    // An infinity has no whole part to split into digits, so it takes the text path whatever the
    // radix.
    if (radix == 10 || std::isinf(v)) return number_text(result, v);
    if (std::isnan(v)) {
        result = "NaN";
        return;
    }
    // The whole part of the largest double has 1024 digits in radix 2, which leaves room for the
    // sign, the point, fraction digits and the terminator.
    char text[1280] = {};
    size_t at = 0;
    if (v < 0) text[at++] = '-';
    const double magnitude = std::fabs(v);
    const double whole = std::floor(magnitude);
    const int digits = JS_IntegerDigits(whole, radix, text + at, sizeof text - at);
    at += digits > 0 ? size_t(digits) : 0;
    // 10.5 splits into 10 and 0.5, each converted by its own helper. Both halves are taken from
    // the magnitude, as the sign is already written.
    const double fraction = magnitude - whole;
    // Demands room for the point, at least one digit and the terminator.
    if (fraction != 0 && at + 2 < sizeof text) {
        text[at++] = '.';
        JS_FractionDigits(fraction, radix, text + at, sizeof text - at);
    }
    result = text;
}

void JS_Number_prototype_toLocaleString(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    double v = 0;
    if (this_number(self, &v)) number_text(result, v);
}

void JS_Number_prototype_valueOf(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    double v = 0;
    if (this_number(self, &v)) result = v;
}

void JS_Number_prototype_toFixed(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                 ScriptValue* args) {
    double v = 0;
    if (!this_number(self, &v)) return;
    const int32_t digits = argc > 0 ? integer_argument(&args[0]) : 0;
    // The range is checked before the value, so even a NaN throws RangeError when asked for 21
    // digits.
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype().toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    if (std::isnan(v)) {
        result = "NaN";
        return;
    }
    // Values from 1e21 up and infinities use the runtime's own number text, not that of snprintf.
    if (v >= 1e21 || std::isinf(v)) return number_text(result, v);
    char text[kFormatSize] = {};
    // Rounding works on the stored binary value: 1.005 lies slightly below its decimal text, so
    // two digits give "1.00".
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    result = text;
}

void JS_Number_prototype_toExponential(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                       ScriptValue* args) {
    double v = 0;
    if (!this_number(self, &v)) return;
    // Without an argument five fraction digits are written.
    const int32_t digits = argc < 1 || is_undefined(args[0]) ? 5 : integer_argument(&args[0]);
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype().toExponential fraction digits should be >= 1 and <= 20");
        return;
    }
    if (std::isnan(v)) {
        result = "NaN";
        return;
    }
    if (std::isinf(v)) return number_text(result, v);
    char text[kFormatSize] = {};
    // The exponent has a sign and at least two digits: 12345 with 2 digits gives "1.23e+04".
    std::snprintf(text, sizeof text, "%.*e", digits, v);
    result = text;
}

void JS_Number_prototype_toPrecision(ScriptValue& result, CInstance* self, CInstance*, int argc,
                                     ScriptValue* args) {
    double v = 0;
    if (!this_number(self, &v)) return;
    const bool absent = argc < 1 || is_undefined(args[0]);
    const int32_t precision = absent ? 0 : integer_argument(&args[0]);
    if (!absent && (precision < 1 || precision > 20)) {
        JS_ThrowRangeError("Number.prototype().toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (std::isnan(v)) {
        result = "NaN";
        return;
    }
    if (absent || std::isinf(v)) return number_text(result, v);
    char text[kFormatSize] = {};
    // %g counts significant digits and switches to an exponent when the number is too large for
    // them: 1234.5 with precision 2 gives "1.2e+03".
    std::snprintf(text, sizeof text, "%.*g", precision, v);
    const int32_t length = int32_t(std::strlen(text));
    // %g drops trailing zeros, so a whole number can come out too short. 5 with precision 3 first
    // gives "5", one character long, and is printed again with 3 - 1 = 2 decimals as "5.00".
    if (precision > length && std::strchr(text, '.') == nullptr)
        std::snprintf(text, sizeof text, "%.*f", precision - length, v);
    result = text;
}

void JS_Number_Init() {
    ScriptValue made;
    JS_InitOrdinaryObject(&made);
    VQObjectBase* prototype = made.object;
    prototype->set_class_name("Number");
    // Needs the realm's object prototype, so the object library has to be set up first.
    prototype->set_prototype(js_realm().object_prototype);
    prototype->flags |= 1;
    js_realm().number_prototype = prototype;
    JS_AddMethod(prototype, "toString", JS_Number_prototype_toString, 0, kMethod);
    JS_AddMethod(prototype, "toLocaleString", JS_Number_prototype_toLocaleString, 0, kMethod);
    JS_AddMethod(prototype, "valueOf", JS_Number_prototype_valueOf, 0, kMethod);
    JS_AddMethod(prototype, "toFixed", JS_Number_prototype_toFixed, 1, kMethod);
    JS_AddMethod(prototype, "toExponential", JS_Number_prototype_toExponential, 1, kMethod);
    JS_AddMethod(prototype, "toPrecision", JS_Number_prototype_toPrecision, 1, kMethod);
    // The prototype is itself a Number holding 0, so its methods also work when called on it
    // directly.
    ScriptValue zero(0.0);
    JS_SetOwnValue(prototype, "[[PrimitiveValue]]", &zero, 0);
    ScriptValue constructor;
    JS_NewNativeFunction(&constructor, JS_Number_Call, 0);
    // Kept apart from the call routine, so that the same function object can return a number when
    // called and build an object under new.
    JS_SetOwnPointer(constructor.object, "[[Construct]]",
                     reinterpret_cast<const void*>(&JS_Number_Construct));
    JS_SetOwnValue(prototype, "constructor", &constructor, 0);
    static const struct {
        const char* name;
        uint64_t bits;
    } constants[] = {
        {"MAX_VALUE", 0x7FEFFFFFFFFFFFFFull},
        {"MIN_VALUE", 0x0000000000000001ull},
        {"NaN", 0x7FFFFFFFFFFFFFFFull},
        {"NEGATIVE_INFINITY", 0xFFF0000000000000ull},
        {"POSITIVE_INFINITY", 0x7FF0000000000000ull},
    };
    for (const auto& constant : constants) {
        ScriptValue value(js_number_real_from_bits(constant.bits));
        JS_SetOwnValue(constructor.object, constant.name, &value, 0);
    }
    constructor.object->set_prototype(js_realm().object_prototype);
    // Closes the link between the two: the prototype names its constructor, and the constructor
    // holds the prototype in slot 0.
    JS_SetSlot(constructor.object, 0, &made, kMethod);
    JS_SetGlobal("Number", &constructor, 0);
}
