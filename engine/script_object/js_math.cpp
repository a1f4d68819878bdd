// The Math object: its constants and functions over the platform's math library, and the 15-bit
// generator Math.random draws from.

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/script_object/js_conversions.h"
#include "engine/script_object/js_exceptions.h"
#include "engine/script_object/js_library.h"
#include "engine/script_object/js_math.h"
#include "engine/script_object/js_object.h"
#include "engine/script_object/js_runtime_library.h"
#include "engine/script_object/script_object_state.h"

namespace {

double math_real_from_bits(uint64_t bits) {
    double number = 0;
    // Copying the bits gives exactly the listed double, with no decimal rounding on the way.
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// Argument i as a number; false with the exception raised or pending when it does not convert.
bool read_number_argument(int argc, const ScriptValue* args, int i, double* out) {
    ScriptValue number;
    const int status = JS_ToNumber(&number, &JS_Argument(argc, args, i));
    if (status == 1) JS_ThrowTypeError("NoMessage");
    if (status != 0) return false;
    // Integer kinds keep their payload in other union members, so reading real for them would give
    // a wrong number.
    switch (number.kind_of()) {
        case VALUE_INT32:
            *out = number.i32;
            break;
        case VALUE_INT64:
            *out = double(number.i64);
            break;
        default:
            *out = number.real;
    }
    return true;
}

using Unary = double (*)(double);

// One routine with the built-in signature is generated per function; F is fixed at compile time,
// so nothing has to be looked up in the call.
template <Unary F>
void unary(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Set first, so a missing argument or a failed conversion leaves NaN behind.
    result = JS_NaN();
    if (argc < 1) return;
    double x = 0;
    if (!read_number_argument(argc, args, 0, &x)) return;
    result = F(x);
}

double js_abs(double x) {
    return std::fabs(x);
}

// Ties to even, stored as an int32: NaN, infinities and anything out of range give INT32_MIN.
double js_round(double x) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(x);
    // The condition is negated so that NaN, which fails both comparisons, is caught as well.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return -2147483648.0;
    return double(int32_t(rounded));
}

// The integer test of pow: y survives a round trip through int32.
bool int32_integer(double y, int32_t* out) {
    // The bounds are open so that fractions next to the limits pass and still truncate into range:
    // 2147483647.5 becomes 2147483647 and is then refused by the comparison below.
    if (!(y > -2147483649.0 && y < 2147483648.0)) return false;
    *out = int32_t(y);
    return double(*out) == y;
}

// Settles the special cases before std::pow, which returns 1 for a base of 1 with a NaN or
// infinite exponent where this gives NaN. The order matters: a zero exponent is tested before a
// NaN base, so NaN to the power 0 is 1.
double js_pow(double x, double y) {
    const double inf = std::numeric_limits<double>::infinity();
    if (std::isnan(y)) return JS_NaN();
    if (y == 0) return 1;
    if (std::isnan(x)) return JS_NaN();
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1) return JS_NaN();
        // 2 to the minus infinity is 0, and 0.5 to the minus infinity is infinity.
        if (ax > 1) return y > 0 ? inf : 0.0;
        return y > 0 ? 0.0 : inf;
    }
    int32_t whole = 0;
    const bool odd = int32_integer(y, &whole) && (whole & 1) != 0;
    if (std::isinf(x)) {
        if (!std::signbit(x)) return y > 0 ? inf : 0.0;
        // Minus infinity cubed stays negative, its power -3 is -0, and its square is plus
        // infinity.
        if (odd) return y > 0 ? -inf : -0.0;
        return y > 0 ? inf : 0.0;
    }
    if (x == 0) {
        // x == 0 holds for -0 as well, so the sign bit has to tell them apart: -0 to the power -3
        // is minus infinity, 0 to the power -3 plus infinity.
        if (!std::signbit(x)) return y > 0 ? 0.0 : inf;
        if (odd) return y > 0 ? -0.0 : -inf;
        return y > 0 ? 0.0 : inf;
    }
    // A negative base needs an integer exponent; -8 to the power 0.5 is NaN.
    if (x < 0 && !int32_integer(y, &whole)) return JS_NaN();
    return std::pow(x, y);
}

void math_atan2(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    result = JS_NaN();
    if (argc < 2) return;
    double y = 0;
    double x = 0;
    if (!read_number_argument(argc, args, 0, &y) || !read_number_argument(argc, args, 1, &x)) return;
    result = std::atan2(y, x);
}

void math_pow(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    result = JS_NaN();
    if (argc < 2) return;
    double x = 0;
    double y = 0;
    // The exponent is converted first, so when neither argument converts, its failure is the one
    // that ends the call.
    if (!read_number_argument(argc, args, 1, &y) || !read_number_argument(argc, args, 0, &x)) return;
    result = js_pow(x, y);
}

// Strict comparison: of equal values the first one given stays; NaN sticks but every argument
// is still converted.
template <bool Max>
void extreme(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const double inf = std::numeric_limits<double>::infinity();
    // These starting values are also the result without arguments: max() is minus infinity and
    // min() plus infinity.
    double r = Max ? -inf : inf;
    for (int i = 0; i < argc; ++i) {
        double v = 0;
        if (!read_number_argument(argc, args, i, &v)) return;
        // Once r is NaN this branch is taken for every later argument, so no number can replace
        // it.
        if (std::isnan(v) || std::isnan(r)) {
            r = JS_NaN();
        } else if (Max ? v > r : v < r) {
            r = v;
        }
    }
    result = r;
}

void math_random(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    // Both ends can occur: a draw of 32767 gives exactly 1, so scaling by n and rounding down can
    // yield n itself.
    result = double(JS_Math_Draw()) / 32767.0;
}

}  // namespace

void JS_Math_Seed(uint32_t state) {
    g_script_object.math_random_state = state;
}

int32_t JS_Math_Draw() {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 0 the next
    // state is 2531011, whose bits 16 to 30 give 38; the draw after that gives 7719.
    g_script_object.math_random_state = g_script_object.math_random_state * 214013u + 2531011u;
    return int32_t((g_script_object.math_random_state >> 16) & 0x7FFF);
}

void JS_Math_Init() {
    ScriptValue math;
    JS_InitOrdinaryObject(&math);
    VQObjectBase* object = math.object;
    object->set_class_name("Math");
    // The realm's object prototype must exist before this runs, or Math is left without a
    // prototype.
    object->set_prototype(js_realm().object_prototype);
    object->flags |= 1;
    static const struct {
        const char* name;
        uint64_t bits;
    } constants[] = {
        {"E", 0x4005BF0A8B145769ull},       {"LN10", 0x40026BB1BBB55516ull},   {"LN2", 0x3FE62E42FEFA39EFull},
        {"LOG2E", 0x3FF71547652B82FEull},   {"LOG10E", 0x3FDBCB7B1526E50Eull}, {"PI", 0x400921FB54442D18ull},
        {"SQRT1_2", 0x3FE6A09E667F3BCDull}, {"SQRT2", 0x3FF6A09E667F3BCDull},
    };
    for (const auto& constant : constants) {
        ScriptValue value(math_real_from_bits(constant.bits));
        // With attributes 0 a constant is neither writable, configurable nor enumerable.
        JS_SetOwnValue(object, constant.name, &value, 0);
    }
    // The casts choose the double overload, since the bare name of an overloaded function does not
    // say which one is meant.
    static const struct {
        const char* name;
        TRoutine routine;
    } functions[] = {
        {"abs", unary<js_abs>},
        {"acos", unary<static_cast<Unary>(std::acos)>},
        {"asin", unary<static_cast<Unary>(std::asin)>},
        {"atan", unary<static_cast<Unary>(std::atan)>},
        {"atan2", math_atan2},
        {"ceil", unary<static_cast<Unary>(std::ceil)>},
        {"cos", unary<static_cast<Unary>(std::cos)>},
        {"exp", unary<static_cast<Unary>(std::exp)>},
        {"floor", unary<static_cast<Unary>(std::floor)>},
        {"log", unary<static_cast<Unary>(std::log)>},
        {"max", extreme<true>},
        {"min", extreme<false>},
        {"pow", math_pow},
        {"random", math_random},
        {"round", unary<js_round>},
        {"sin", unary<static_cast<Unary>(std::sin)>},
        {"sqrt", unary<static_cast<Unary>(std::sqrt)>},
        {"tan", unary<static_cast<Unary>(std::tan)>},
    };
    for (const auto& function : functions) JS_AddMethod(object, function.name, function.routine, 0, 0);
    JS_SetGlobal("Math", &math, 0);
}
