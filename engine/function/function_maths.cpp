/*
 * Computes the script's random, arithmetic, trigonometric and vector built-ins, and registers them
 * together with the type, array and string built-ins of neighbouring units. Registered routines
 * read an array of script values, and several pass plain values or a pointer list to a _direct
 * function that does the work, so both entries give the same answer. Many geometry steps round to
 * float on purpose-built paths, and changing a cast changes results. Random functions draw from
 * one shared generator, so the number and order of draws affect later values.
 */
#include "engine/function/function_maths.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/hot_counters.h"
#include "engine/base/memory_manager.h"
#include "engine/base/random_generator.h"
#include "engine/code/argument_getters.h"
#include "engine/code/builtin_registrar.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/error_channel.h"
#include "engine/code/function_table.h"
#include "engine/code/trig_builtins.h"
#include "engine/function/function_string.h"
#include "engine/function/function_type.h"
#include "engine/io/clock.h"
#include "engine/io/play_answers.h"
#include "engine/io/play_hooks.h"

namespace {

// Given to MemAlloc together with the line number as the origin of an allocation.
const char* const kFunctionMathsSourceFile = "Files/Function/Function_Math";
// Widened from kPiSingle, so it carries no more digits than that constant. A fuller pi here would
// shift the results of the degree conversions below.
const double kPi = double(kPiSingle);
using trig_builtins::snapped;

void copy_argument(ScriptValue* result, const ScriptValue* source) {
    value_assign(result, source);
}

// Shared by the registered routines and the direct variants: args[i] is the i-th value.
template <bool kMax>
void min_max(ScriptValue* result, int count, ScriptValue** args) {
    // No arguments give the real 0, which also keeps args[0] from being read.
    if (count <= 0) {
        value_set_real(result, 0.0);
        return;
    }
    // The winner is copied as a whole value, while the comparison uses its numeric reading. The
    // result is written before the later arguments are read, so it must not be one of them.
    copy_argument(result, args[0]);
    double best = arg_real(args[0], 0);
    for (int i = 1; i < count; ++i) {
        const double v = arg_real(args[i], 0);
        // The comparison is strict, so the first of equal values stays: for the maximum of 3, 7, 7
        // the second value replaces the first and the third does not replace the second. A later
        // NaN compares false and is passed over; a NaN in first place stays.
        if (kMax ? v > best : v < best) {
            copy_argument(result, args[i]);
            best = v;
        }
    }
}

// Pointer list over an argument array, for the routines that share the direct variants' code.
struct arg_pointers {
    // Up to 64 pointers fit in the object itself, so usual calls allocate nothing; longer lists
    // get a block from the memory manager.
    ScriptValue* items[64];
    ScriptValue** list;
    explicit arg_pointers(int count, ScriptValue* args)
        : list(count <= 64 ? items
                           : static_cast<ScriptValue**>(MemAlloc(
                                 sizeof(void*) * size_t(count), kFunctionMathsSourceFile, __LINE__, false))) {
        // The pointers lead into the caller's array and no value is copied, so the array must
        // outlive this object.
        for (int i = 0; i < count; ++i) list[i] = &args[i];
    }
    ~arg_pointers() {
        // The inline array was not allocated and must not be freed.
        if (list != items) MemFree(list);
    }
    // A copy would point into the other object's inline array, or free the same block a second
    // time.
    arg_pointers(const arg_pointers&) = delete;
    arg_pointers& operator=(const arg_pointers&) = delete;
};

double dot_normalised(const float* a, const float* b, int n) {
    // The sums are kept in double, but the lengths are rounded to float before and after the root.
    // For (3, 4) with itself that gives 25 / (5 * 5) = 1. A zero vector has length 0, which makes
    // the quotient 0 / 0, a NaN.
    double numerator = 0;
    double la = 0;
    double lb = 0;
    for (int i = 0; i < n; ++i) {
        numerator += double(a[i]) * double(b[i]);
        la += double(a[i]) * double(a[i]);
        lb += double(b[i]) * double(b[i]);
    }
    const float length_a = float(std::sqrt(double(float(la))));
    const float length_b = float(std::sqrt(double(float(lb))));
    return numerator / (double(length_a) * double(length_b));
}

// arcsin/arccos family: -1..1 as floats, bounds included.
bool unit_range(float x) {
    // NaN fails both comparisons and so counts as out of range.
    return x >= -1.0f && x <= 1.0f;
}

}  // namespace

// --- Random numbers -----------------------------------------------------------------------

int64_t random_int64_below(int64_t m) {
    // Both draws happen before the test for zero, so a call advances the generator by two steps
    // whatever m is.
    const uint64_t d1 = Random_Next();
    const uint64_t d2 = Random_Next();
    // The first draw supplies the low half and the second the high half. Clearing the top bit
    // keeps the remainder within the range of a signed 64-bit number.
    const uint64_t v = ((d2 << 32) | d1) & ~(uint64_t(1) << 63);
    if (m == 0) return 0;
    // The magnitude is formed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart. For m = -6 the remainder lies in 0..5 and the answer in -5..0.
    const uint64_t magnitude = m < 0 ? 0 - uint64_t(m) : uint64_t(m);
    const int64_t r = int64_t(v % magnitude);
    return m < 0 ? -r : r;
}

double random_direct(double x) {
    return Random_Real(1.0) * x;
}

double random_range_direct(double a, double b) {
    // The bounds may come in either order: 10 and 4 give lower 4 and span 6. Equal bounds give
    // that value but still use up a draw.
    const double lower = b > a ? a : b;
    const double span = b > a ? b - a : a - b;
    return lower + Random_Real(1.0) * span;
}

int64_t irandom_direct(int32_t n) {
    // Widened before the step, so the largest int32_t plus one still fits. The step away from zero
    // makes n itself reachable: 5 becomes 6 and gives 0..5, -5 becomes -6 and gives -5..0.
    const int64_t m = n >= 0 ? int64_t(n) + 1 : int64_t(n) - 1;
    return random_int64_below(m);
}

int32_t irandom_range_direct(int32_t a, int32_t b) {
    const int32_t lower = a < b ? a : b;
    const int32_t upper = a < b ? b : a;
    // The plus one includes the upper bound: 3 and 8 give a range of 6, and so results 3..8.
    // Unsigned arithmetic avoids signed overflow in the steps.
    const int32_t range = int32_t(uint32_t(upper) - uint32_t(lower) + 1u);
    return int32_t(uint32_t(lower) + uint32_t(uint64_t(random_int64_below(range))));
}

void choose_direct(ScriptValue* result, int count, ScriptValue** args) {
    if (count <= 0) {
        value_set_real(result, 0.0);
        return;
    }
    uint32_t i = Random_Int(count);
    // Holds the index to the last argument, should the generator answer count itself; args[i]
    // would otherwise be read past the end of the list.
    if (i >= uint32_t(count)) i = uint32_t(count - 1);
    copy_argument(result, args[i]);
}

uint32_t randomize_direct() {
    // A play harness run replays the same game: its clock reading stands in for the real one.
    const uint64_t t = play_harness_on() ? play_randomize_clock()
                                         : uint64_t(time_microseconds()) + uint64_t(time_start_reading());
    const uint32_t lo = uint32_t(t);
    const uint32_t hi = uint32_t(t >> 32);
    // Folds the 64-bit time into 32 bits, mixing the fast-changing low bits into the upper half.
    // For lo 0x00020003 and hi 1 the sum is 0x00020004; with 0x2 it becomes 0x00020006, and with
    // 0x00030000 it ends as 0x00010006.
    const uint32_t seed = (hi + lo) ^ ((lo >> 16) & 0xFFFFu) ^ (lo << 16);
    Random_Seed(seed);
    // The seed is returned so that a script can store it and replay the same sequence through
    // random_set_seed.
    return seed;
}

BUILTIN_ROUTINE(random) {
    result_set_real(result, random_direct(arg_real(args, 0)));
}

BUILTIN_ROUTINE(random_range) {
    result_set_real(result, random_range_direct(arg_real(args, 0), arg_real(args, 1)));
}

BUILTIN_ROUTINE(irandom) {
    // Works on 64 bits throughout instead of calling irandom_direct, which takes an int32_t. The
    // answer leaves as a double, which is exact up to 2 to the power of 53.
    const int64_t n = arg_int64(args, 0);
    const int64_t m = n >= 0 ? n + 1 : n - 1;
    result_set_real(result, double(random_int64_below(m)));
}

BUILTIN_ROUTINE(irandom_range) {
    const int64_t a = arg_int64(args, 0);
    const int64_t b = arg_int64(args, 1);
    const int64_t lower = a < b ? a : b;
    const int64_t upper = a < b ? b : a;
    // The upper bound is included; two equal bounds give a range of 1, whose remainder is 0, and
    // so the bound itself.
    result_set_real(result, double(lower + random_int64_below(upper - lower + 1)));
}

BUILTIN_ROUTINE(random_set_seed) {
    Random_Seed(arg_uint32(args, 0));
    result_set_real(result, 0.0);
}

BUILTIN_ROUTINE(random_get_seed) {
    result_set_real(result, double(Random_GetSeed()));
}

BUILTIN_ROUTINE(random_use_old_version) {
    // Positive values switch the mask on; zero and negative ones switch it off.
    Random_SetLegacyMask(arg_int32(args, 0) > 0);
    result_set_real(result, 0.0);
}

BUILTIN_ROUTINE(randomize) {
    result_set_real(result, double(randomize_direct()));
}

BUILTIN_ROUTINE(choose) {
    // The script's arguments lie side by side as values, while the direct function expects
    // pointers, hence the adapter.
    arg_pointers pointers(argc, args);
    choose_direct(&result, argc, pointers.list);
}

// --- Maths --------------------------------------------------------------------------------

double abs_direct(double x) {
    return std::fabs(x);
}

double degtorad_direct(double x) {
    return x * kPi / 180.0;
}

float point_direction_direct(float x1, float y1, float x2, float y2) {
    // The difference is taken in double and then rounded once to float, so the tests below see the
    // float value.
    const float dx = float(double(x2) - double(x1));
    const float dy = float(double(y2) - double(y1));
    // Handles a vertical line without atan2, which makes 90 and 270 exact. The y axis points down,
    // so a positive dy means 270. Two equal points give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    float a = float(std::atan2(double(dy), double(dx)));
    a = float(double(a) * 180.0 / kPi);
    // Flips the sign because y grows downwards while the angles run the other way: from (0, 0) to
    // (1, -1) atan2 gives -45 and the answer is 45; to (1, 1) it gives 45 and the answer is 315.
    // Zero belongs to this branch, so that it does not become 360, and 0 - a avoids a negative
    // zero.
    if (a <= 0.0f) return 0.0f - a;
    return float(360.0 - double(a));
}

namespace {

float lengthdir_snap(float v) {
    double whole = 0;
    const double fraction = std::modf(double(v), &whole);
    // modf cuts towards zero, so values just beyond a whole number are snapped, not those just
    // short of it: 2.00005 becomes 2, while 1.99995 has the fraction 0.99995 and stays.
    if (std::fabs(float(fraction)) < 0.0001f) return float(whole);
    return v;
}

}  // namespace

float lengthdir_x_direct(float len, float dir) {
    const float r = float(double(dir) * kPi / 180.0);
    // The cosine is rounded to float before the multiplication. At length 10 and direction 90 it
    // is about -0.00000004, and the snap turns the tiny product into zero.
    const float k = float(std::cos(double(r)));
    return lengthdir_snap(float(double(k) * double(len)));
}

float lengthdir_y_direct(float len, float dir) {
    const float r = float(double(dir) * kPi / 180.0);
    const float k = float(std::sin(double(r)));
    // The minus matches point_direction_direct, where up is 90 and y grows downwards: length 10
    // and direction 90 give -10.
    return lengthdir_snap(-float(double(k) * double(len)));
}

void min_direct(ScriptValue* result, int count, ScriptValue** args) {
    min_max<false>(result, count, args);
}

void max_direct(ScriptValue* result, int count, ScriptValue** args) {
    min_max<true>(result, count, args);
}

int compare_reals_ascending(const void* a, const void* b) {
    // The sign is returned, not the difference: cut to an int, a difference such as 0.3 would be 0
    // and qsort would take the two values as equal.
    const double d = *static_cast<const double*>(a) - *static_cast<const double*>(b);
    if (d == 0) return 0;
    return d < 0 ? -1 : 1;
}

BUILTIN_ROUTINE(abs) {
    result_set_real(result, abs_direct(arg_real(args, 0)));
}

BUILTIN_ROUTINE(round) {
    // Uses the current rounding mode, by default halves to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4. A value outside the 32-bit range, or a NaN, which fails both comparisons, gives
    // -2147483648.
    const double x = std::nearbyint(arg_real(args, 0));
    result_set_real(result, (x >= -2147483648.0 && x <= 2147483647.0) ? x : -2147483648.0);
}

BUILTIN_ROUTINE(floor) {
    result_set_real(result, std::floor(arg_real(args, 0)));
}
BUILTIN_ROUTINE(ceil) {
    result_set_real(result, std::ceil(arg_real(args, 0)));
}

BUILTIN_ROUTINE(sign) {
    // A real is read as it is, so that NaN counts as negative.
    const double x = args[0].kind == VALUE_REAL ? args[0].real : arg_real(args, 0);
    // NaN needs its own test, since it is neither below nor equal to zero and would otherwise end
    // up as 1. Negative zero equals zero and gives 0.
    result_set_real(result, (x < 0 || std::isnan(x)) ? -1.0 : (x == 0 ? 0.0 : 1.0));
}

BUILTIN_ROUTINE(frac) {
    double whole = 0;
    // The fraction keeps the sign of the argument: -2.75 gives -0.75.
    result_set_real(result, std::modf(arg_real(args, 0), &whole));
}

BUILTIN_ROUTINE(sqrt) {
    const double x = arg_real(args, 0);
    // Written as a negation so that NaN is refused as well as negative numbers. The result is not
    // written in that case.
    if (!(x >= 0)) {
        ShowRuntimeError("Cannot apply sqrt to negative number.", false);
        return;
    }
    result_set_real(result, std::sqrt(x));
}

BUILTIN_ROUTINE(sqr) {
    const double x = arg_real(args, 0);
    result_set_real(result, x * x);
}

BUILTIN_ROUTINE(exp) {
    result_set_real(result, std::exp(arg_real(args, 0)));
}
BUILTIN_ROUTINE(ln) {
    // No check as in sqrt: zero gives minus infinity and a negative number gives NaN, without an
    // error message.
    result_set_real(result, std::log(arg_real(args, 0)));
}
BUILTIN_ROUTINE(log2) {
    result_set_real(result, std::log(arg_real(args, 0)) / std::log(2.0));
}
BUILTIN_ROUTINE(log10) {
    result_set_real(result, std::log10(arg_real(args, 0)));
}
BUILTIN_ROUTINE(power) {
    result_set_real(result, std::pow(arg_real(args, 0), arg_real(args, 1)));
}

BUILTIN_ROUTINE(logn) {
    // The base comes first: 2 and 8 give ln 8 / ln 2, about 3.
    const double n = arg_real(args, 0);
    const double x = arg_real(args, 1);
    result_set_real(result, std::log(x) / std::log(n));
}

BUILTIN_ROUTINE(sin) {
    result_set_real(result, trig_builtins::sin_of(arg_float(args, 0)));
}
BUILTIN_ROUTINE(cos) {
    result_set_real(result, trig_builtins::cos_of(arg_float(args, 0)));
}
BUILTIN_ROUTINE(tan) {
    result_set_real(result, trig_builtins::tan_of(arg_float(args, 0)));
}

BUILTIN_ROUTINE(arcsin) {
    const float x = arg_float(args, 0);
    // The test sees the argument after rounding to float, so 1.00000001 has become 1 and is
    // accepted.
    if (!unit_range(x)) {
        ShowRuntimeError("Error in function arcsin().", false);
        return;
    }
    result_set_real(result, snapped(float(std::asin(double(x)))));
}

BUILTIN_ROUTINE(arccos) {
    const float x = arg_float(args, 0);
    if (!unit_range(x)) {
        ShowRuntimeError("Error in function arccos().", false);
        // The error path stores 0 here, whereas arcsin leaves the result alone.
        result_set_real(result, 0.0);
        return;
    }
    result_set_real(result, snapped(float(std::acos(double(x)))));
}

BUILTIN_ROUTINE(arctan) {
    result_set_real(result, snapped(float(std::atan(double(arg_float(args, 0))))));
}

BUILTIN_ROUTINE(arctan2) {
    // The y value comes first, as in std::atan2; swapping the two would mirror the angle.
    const float y = arg_float(args, 0);
    const float x = arg_float(args, 1);
    result_set_real(result, snapped(float(std::atan2(double(y), double(x)))));
}

namespace {

float degrees_to_radians_single(float deg) {
    // Rounding to float here decides the last digits of dsin, dcos and dtan, which take their
    // radians from this function.
    return float(double(deg) * kPi / 180.0);
}
float radians_to_degrees_single(float rad) {
    return float(double(rad) * 180.0 / kPi);
}

}  // namespace

BUILTIN_ROUTINE(dsin) {
    // The order is degrees to float radians, then the sine in double, then back to float, and the
    // snap last so that it sees the finished value.
    result_set_real(result, snapped(float(std::sin(double(degrees_to_radians_single(arg_float(args, 0)))))));
}
BUILTIN_ROUTINE(dcos) {
    result_set_real(result, snapped(float(std::cos(double(degrees_to_radians_single(arg_float(args, 0)))))));
}
BUILTIN_ROUTINE(dtan) {
    result_set_real(result, snapped(float(std::tan(double(degrees_to_radians_single(arg_float(args, 0)))))));
}

BUILTIN_ROUTINE(darcsin) {
    const float x = arg_float(args, 0);
    if (!unit_range(x)) {
        ShowRuntimeError("Error in function arcsin().", false);
        return;
    }
    // The conversion to degrees comes before the snap, so the snap works on the degree value that
    // the script receives.
    result_set_real(result, snapped(radians_to_degrees_single(float(std::asin(double(x))))));
}

BUILTIN_ROUTINE(darccos) {
    const float x = arg_float(args, 0);
    if (!unit_range(x)) {
        ShowRuntimeError("Error in function arccos().", false);
        result_set_real(result, 0.0);
        return;
    }
    result_set_real(result, snapped(radians_to_degrees_single(float(std::acos(double(x))))));
}

BUILTIN_ROUTINE(darctan) {
    result_set_real(result, snapped(radians_to_degrees_single(float(std::atan(double(arg_float(args, 0)))))));
}

BUILTIN_ROUTINE(darctan2) {
    const float y = arg_float(args, 0);
    const float x = arg_float(args, 1);
    result_set_real(result, snapped(radians_to_degrees_single(float(std::atan2(double(y), double(x))))));
}

BUILTIN_ROUTINE(degtorad) {
    result_set_real(result, degtorad_direct(arg_real(args, 0)));
}
BUILTIN_ROUTINE(radtodeg) {
    result_set_real(result, arg_real(args, 0) * 180.0 / kPi);
}

BUILTIN_ROUTINE(min) {
    // Also registered as min3, where the table fixes the count at 3; argc says how many values to
    // compare in both cases.
    arg_pointers pointers(argc, args);
    min_direct(&result, argc, pointers.list);
}

BUILTIN_ROUTINE(max) {
    arg_pointers pointers(argc, args);
    max_direct(&result, argc, pointers.list);
}

BUILTIN_ROUTINE(mean) {
    // Guards the division by argc below.
    if (argc <= 0) {
        result_set_real(result, 0.0);
        return;
    }
    double sum = 0;
    for (int i = 0; i < argc; ++i) sum += arg_real(args, i);
    result_set_real(result, sum / argc);
}

BUILTIN_ROUTINE(median) {
    if (argc <= 0) {
        result_set_real(result, 0.0);
        return;
    }
    // The values are copied as doubles because sorting must not reorder the script's own
    // arguments. Up to 64 fit on the stack, more go into an allocated block.
    double local[64];
    double* values = argc <= 64 ? local
                                : static_cast<double*>(MemAlloc(sizeof(double) * size_t(argc),
                                                                kFunctionMathsSourceFile, __LINE__, false));
    for (int i = 0; i < argc; ++i) values[i] = arg_real(args, i);
    std::qsort(values, size_t(argc), sizeof(double), compare_reals_ascending);
    // For an even count this is the upper of the two middle values, without averaging: 1, 2, 3, 4
    // give index 2 and so 3. It is read before the block is freed.
    const double middle = values[argc / 2];
    if (values != local) MemFree(values);
    result_set_real(result, middle);
}

BUILTIN_ROUTINE(clamp) {
    const double v = arg_real(args, 0);
    const double lo = arg_real(args, 1);
    const double hi = arg_real(args, 2);
    // The upper bound is applied last and wins if the bounds are crossed: value 5 with bounds 10
    // and 3 first becomes 10 and then 3.
    double x = lo > v ? lo : v;
    if (hi < x) x = hi;
    result_set_real(result, x);
}

BUILTIN_ROUTINE(lerp) {
    const double a = arg_real(args, 0);
    const double b = arg_real(args, 1);
    const double t = arg_real(args, 2);
    // The factor is not limited to 0..1: from 0 to 10 with a factor of 2 the result is 20.
    result_set_real(result, a + t * (b - a));
}

BUILTIN_ROUTINE(point_distance) {
    // Arguments 0 and 1 are the first point, 2 and 3 the second. Differences, sum and root are
    // each rounded to float, so large coordinates lose their small digits.
    const float dx = float(double(arg_float(args, 2)) - double(arg_float(args, 0)));
    const float dy = float(double(arg_float(args, 3)) - double(arg_float(args, 1)));
    const float sum = float(double(dx) * dx + double(dy) * dy);
    result_set_real(result, float(std::sqrt(double(sum))));
}

BUILTIN_ROUTINE(point_distance_3d) {
    // Here the first point takes arguments 0 to 2 and the second 3 to 5.
    const float dx = float(double(arg_float(args, 3)) - double(arg_float(args, 0)));
    const float dy = float(double(arg_float(args, 4)) - double(arg_float(args, 1)));
    const float dz = float(double(arg_float(args, 5)) - double(arg_float(args, 2)));
    const float sum = float(double(dx) * dx + double(dy) * dy + double(dz) * dz);
    result_set_real(result, float(std::sqrt(double(sum))));
}

BUILTIN_ROUTINE(point_direction) {
    result_set_real(result, point_direction_direct(arg_float(args, 0), arg_float(args, 1), arg_float(args, 2),
                                                   arg_float(args, 3)));
}

BUILTIN_ROUTINE(lengthdir_x) {
    result_set_real(result, lengthdir_x_direct(arg_float(args, 0), arg_float(args, 1)));
}

BUILTIN_ROUTINE(lengthdir_y) {
    result_set_real(result, lengthdir_y_direct(arg_float(args, 0), arg_float(args, 1)));
}

BUILTIN_ROUTINE(dot_product) {
    // Stays in double throughout, unlike the normalised form, which reads its components as
    // floats.
    result_set_real(result, arg_real(args, 0) * arg_real(args, 2) + arg_real(args, 1) * arg_real(args, 3));
}

BUILTIN_ROUTINE(dot_product_3d) {
    result_set_real(result, arg_real(args, 0) * arg_real(args, 3) + arg_real(args, 1) * arg_real(args, 4) +
                                arg_real(args, 2) * arg_real(args, 5));
}

BUILTIN_ROUTINE(dot_product_normalised) {
    const float a[2] = {arg_float(args, 0), arg_float(args, 1)};
    const float b[2] = {arg_float(args, 2), arg_float(args, 3)};
    result_set_real(result, dot_normalised(a, b, 2));
}

BUILTIN_ROUTINE(dot_product_3d_normalised) {
    const float a[3] = {arg_float(args, 0), arg_float(args, 1), arg_float(args, 2)};
    const float b[3] = {arg_float(args, 3), arg_float(args, 4), arg_float(args, 5)};
    result_set_real(result, dot_normalised(a, b, 3));
}

BUILTIN_ROUTINE(angle_difference) {
    float d = float(double(arg_float(args, 0)) - double(arg_float(args, 1)));
    // The first fmod brings the difference between -360 and 360, so adding 540 makes it positive
    // before the second. For 10 and 350: -340, then 200, then 200 again, and minus 180 gives 20.
    // The answer runs from -180 up to but not including 180; opposite angles give -180.
    d = float(std::fmod(double(d), 360.0));
    d = float(double(d) + 540.0);
    d = float(std::fmod(double(d), 360.0));
    result_set_real(result, double(d) - 180.0);
}

BUILTIN_ROUTINE(math_set_epsilon) {
    double e = arg_real(args, 0);
    // A value outside 0 to below 1, or a NaN, is ignored and the old epsilon stays in force.
    if (!(e >= 0 && e < 1)) return;
    // Zero is replaced by a tiny tolerance, so a script cannot switch to exact comparison this
    // way.
    if (e == 0) e = 1e-11;
    code_set_comparison_epsilon(e);
}

BUILTIN_ROUTINE(math_get_epsilon) {
    // Reads the stored value back, so after setting 0 a script sees the replacement and not 0.
    result_set_real(result, g_hot.code.comparison_epsilon());
}

// --- Registration -------------------------------------------------------------------------

void register_math_functions(const BuiltinContext& builtins) {
    // The third field is the argument count; -1 marks routines that accept a varying number and go
    // by argc. Alternative spellings such as randomise and dot_product_normalized share a routine
    // with their counterpart, so they cannot drift apart. The type, array and string routines in
    // the table come from the included headers.
    static constexpr BuiltinEntry kEntries[] = {
        {"is_bool", F_is_bool, 1},
        {"is_real", F_is_real, 1},
        {"is_string", F_is_string, 1},
        {"is_array", F_is_array, 1},
        {"is_undefined", F_is_undefined, 1},
        {"is_int32", F_is_int32, 1},
        {"is_int64", F_is_int64, 1},
        {"is_ptr", F_is_ptr, 1},
        {"is_vec3", F_is_vec3, 1},
        {"is_vec4", F_is_vec4, 1},
        {"is_matrix", F_is_matrix, 1},
        {"typeof", F_typeof, 1},
        {"array_length_1d", F_array_length_1d, 1},
        {"array_length_2d", F_array_length_2d, 2},
        {"array_height_2d", F_array_height_2d, 1},
        {"array_get", F_array_get, 2},
        {"array_set", F_array_set, 3},
        {"array_set_pre", F_array_set_pre, 3},
        {"array_set_post", F_array_set_post, 3},
        {"array_get_2D", F_array_get_2D, 3},
        {"array_set_2D", F_array_set_2D, 4},
        {"array_set_2D_pre", F_array_set_2D_pre, 4},
        {"array_set_2D_post", F_array_set_2D_post, 4},
        {"array_equals", F_array_equals, 2},
        {"array_create", F_array_create, -1},
        {"array_copy", F_array_copy, 5},
        {"random", F_random, 1},
        {"random_range", F_random_range, 2},
        {"irandom", F_irandom, 1},
        {"irandom_range", F_irandom_range, 2},
        {"random_use_old_version", F_random_use_old_version, 1},
        {"random_set_seed", F_random_set_seed, 1},
        {"random_get_seed", F_random_get_seed, 0},
        {"randomize", F_randomize, 0},
        {"randomise", F_randomize, 0},
        {"abs", F_abs, 1},
        {"round", F_round, 1},
        {"floor", F_floor, 1},
        {"ceil", F_ceil, 1},
        {"sign", F_sign, 1},
        {"frac", F_frac, 1},
        {"sqrt", F_sqrt, 1},
        {"sqr", F_sqr, 1},
        {"exp", F_exp, 1},
        {"ln", F_ln, 1},
        {"log2", F_log2, 1},
        {"log10", F_log10, 1},
        {"sin", F_sin, 1},
        {"cos", F_cos, 1},
        {"tan", F_tan, 1},
        {"arcsin", F_arcsin, 1},
        {"arccos", F_arccos, 1},
        {"arctan", F_arctan, 1},
        {"arctan2", F_arctan2, 2},
        {"dsin", F_dsin, 1},
        {"dcos", F_dcos, 1},
        {"dtan", F_dtan, 1},
        {"darcsin", F_darcsin, 1},
        {"darccos", F_darccos, 1},
        {"darctan", F_darctan, 1},
        {"darctan2", F_darctan2, 2},
        {"degtorad", F_degtorad, 1},
        {"radtodeg", F_radtodeg, 1},
        {"power", F_power, 2},
        {"logn", F_logn, 2},
        {"min", F_min, -1},
        {"max", F_max, -1},
        {"min3", F_min, 3},
        {"max3", F_max, 3},
        {"mean", F_mean, -1},
        {"median", F_median, -1},
        {"choose", F_choose, -1},
        {"clamp", F_clamp, 3, 1},
        {"lerp", F_lerp, 3, 1},
        {"real", F_real, 1},
        {"string", F_string, 1},
        {"int64", F_int64, 1},
        {"ptr", F_ptr, 1},
        {"string_format", F_string_format, 3},
        {"chr", F_chr, 1},
        {"ansi_char", F_ansi_char, 1},
        {"ord", F_ord, 1},
        {"string_length", F_string_length, 1},
        {"string_pos", F_string_pos, 2},
        {"string_copy", F_string_copy, 3},
        {"string_char_at", F_string_char_at, 2},
        {"string_ord_at", F_string_ord_at, 2},
        {"string_byte_length", F_string_byte_length, 1},
        {"string_byte_at", F_string_byte_at, 2},
        {"string_set_byte_at", F_string_set_byte_at, 3},
        {"string_delete", F_string_delete, 3},
        {"string_insert", F_string_insert, 3},
        {"string_lower", F_string_lower, 1},
        {"string_upper", F_string_upper, 1},
        {"string_repeat", F_string_repeat, 2},
        {"string_letters", F_string_letters, 1},
        {"string_digits", F_string_digits, 1},
        {"string_lettersdigits", F_string_lettersdigits, 1},
        {"string_replace", F_string_replace, 3},
        {"string_replace_all", F_string_replace_all, 3},
        {"string_count", F_string_count, 2},
        {"string_hash_to_newline", F_string_hash_to_newline, 1},
        {"point_distance", F_point_distance, 4},
        {"point_direction", F_point_direction, 4},
        {"lengthdir_x", F_lengthdir_x, 2},
        {"lengthdir_y", F_lengthdir_y, 2},
        {"point_distance_3d", F_point_distance_3d, 6},
        {"dot_product", F_dot_product, 4},
        {"dot_product_normalised", F_dot_product_normalised, 4},
        {"dot_product_normalized", F_dot_product_normalised, 4},
        {"dot_product_3d", F_dot_product_3d, 6},
        {"dot_product_3d_normalised", F_dot_product_3d_normalised, 6},
        {"dot_product_3d_normalized", F_dot_product_3d_normalised, 6},
        {"math_set_epsilon", F_math_set_epsilon, 1},
        {"math_get_epsilon", F_math_get_epsilon, 0},
        {"angle_difference", F_angle_difference, 2},
    };
    add_builtins(builtins, kEntries);
}
