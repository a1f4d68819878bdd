#include "engine/function/function_maths.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/memory_manager.h"
#include "engine/base/random_generator.h"
#include "engine/code/argument_getters.h"
#include "engine/code/comparison_epsilon.h"
#include "engine/code/error_channel.h"
#include "engine/io/time_clock.h"

namespace {

const char* const kSourceFile = "Files/Function/Function_Math";
const double kPi = double(kPiSingle);
const float kSnap = 0.00001f;

inline double snapped(float r) {
    return std::fabs(r) < kSnap ? 0.0 : double(r);
}

void copy_argument(ScriptValue* result, const ScriptValue* source) {
    value_assign(result, source);
}

// Shared by the registered routines and the direct variants: args[i] is the i-th value.
template <bool kMax>
void min_max(ScriptValue* result, int count, ScriptValue** args) {
    if (count <= 0) {
        value_set_real(result, 0.0);
        return;
    }
    copy_argument(result, args[0]);
    double best = arg_real(args[0], 0);
    for (int i = 1; i < count; ++i) {
        const double v = arg_real(args[i], 0);
        if (kMax ? v > best : v < best) {
            copy_argument(result, args[i]);
            best = v;
        }
    }
}

// Pointer list over an argument array, for the routines that share the direct variants' code.
struct ArgPointers {
    ScriptValue* items[64];
    ScriptValue** list;
    explicit ArgPointers(int count, ScriptValue* args)
        : list(count <= 64 ? items
                           : static_cast<ScriptValue**>(
                                 MemAlloc(sizeof(void*) * size_t(count), kSourceFile, __LINE__, false))) {
        for (int i = 0; i < count; ++i) list[i] = &args[i];
    }
    ~ArgPointers() {
        if (list != items) MemFree(list);
    }
    ArgPointers(const ArgPointers&) = delete;
    ArgPointers& operator=(const ArgPointers&) = delete;
};

double dot_normalised(const float* a, const float* b, int n) {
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
    return x >= -1.0f && x <= 1.0f;
}

}  // namespace

// --- Random numbers -----------------------------------------------------------------------

int64_t random_int64_below(int64_t m) {
    const uint64_t d1 = Random_Next();
    const uint64_t d2 = Random_Next();
    const uint64_t v = ((d2 << 32) | d1) & ~(uint64_t(1) << 63);
    if (m == 0) return 0;
    const uint64_t magnitude = m < 0 ? 0 - uint64_t(m) : uint64_t(m);
    const int64_t r = int64_t(v % magnitude);
    return m < 0 ? -r : r;
}

double random_direct(double x) {
    return Random_Real(1.0) * x;
}

double random_range_direct(double a, double b) {
    const double lower = b > a ? a : b;
    const double span = b > a ? b - a : a - b;
    return lower + Random_Real(1.0) * span;
}

int64_t irandom_direct(int32_t n) {
    const int64_t m = n >= 0 ? int64_t(n) + 1 : int64_t(n) - 1;
    return random_int64_below(m);
}

int32_t irandom_range_direct(int32_t a, int32_t b) {
    const int32_t lower = a < b ? a : b;
    const int32_t upper = a < b ? b : a;
    const int32_t range = int32_t(uint32_t(upper) - uint32_t(lower) + 1u);
    return int32_t(uint32_t(lower) + uint32_t(uint64_t(random_int64_below(range))));
}

void choose_direct(ScriptValue* result, int count, ScriptValue** args) {
    if (count <= 0) {
        value_set_real(result, 0.0);
        return;
    }
    uint32_t i = Random_Int(count);
    if (i >= uint32_t(count)) i = uint32_t(count - 1);
    copy_argument(result, args[i]);
}

uint32_t randomize_direct() {
    const uint64_t t = uint64_t(time_microseconds()) + uint64_t(time_start_reading());
    const uint32_t lo = uint32_t(t);
    const uint32_t hi = uint32_t(t >> 32);
    const uint32_t seed = (hi + lo) ^ ((lo >> 16) & 0xFFFFu) ^ (lo << 16);
    Random_Seed(seed);
    return seed;
}

BUILTIN_ROUTINE(random) {
    result_set_real(result, random_direct(arg_real(args, 0)));
}

BUILTIN_ROUTINE(random_range) {
    result_set_real(result, random_range_direct(arg_real(args, 0), arg_real(args, 1)));
}

BUILTIN_ROUTINE(irandom) {
    const int64_t n = arg_int64(args, 0);
    const int64_t m = n >= 0 ? n + 1 : n - 1;
    result_set_real(result, double(random_int64_below(m)));
}

BUILTIN_ROUTINE(irandom_range) {
    const int64_t a = arg_int64(args, 0);
    const int64_t b = arg_int64(args, 1);
    const int64_t lower = a < b ? a : b;
    const int64_t upper = a < b ? b : a;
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
    Random_SetLegacyMask(arg_int32(args, 0) > 0);
    result_set_real(result, 0.0);
}

BUILTIN_ROUTINE(randomize) {
    result_set_real(result, double(randomize_direct()));
}

BUILTIN_ROUTINE(choose) {
    ArgPointers pointers(argc, args);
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
    const float dx = float(double(x2) - double(x1));
    const float dy = float(double(y2) - double(y1));
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    float a = float(std::atan2(double(dy), double(dx)));
    a = float(double(a) * 180.0 / kPi);
    if (a <= 0.0f) return 0.0f - a;
    return float(360.0 - double(a));
}

namespace {

float lengthdir_snap(float v) {
    double whole = 0;
    const double fraction = std::modf(double(v), &whole);
    if (std::fabs(float(fraction)) < 0.0001f) return float(whole);
    return v;
}

}  // namespace

float lengthdir_x_direct(float len, float dir) {
    const float r = float(double(dir) * kPi / 180.0);
    const float k = float(std::cos(double(r)));
    return lengthdir_snap(float(double(k) * double(len)));
}

float lengthdir_y_direct(float len, float dir) {
    const float r = float(double(dir) * kPi / 180.0);
    const float k = float(std::sin(double(r)));
    return lengthdir_snap(-float(double(k) * double(len)));
}

void min_direct(ScriptValue* result, int count, ScriptValue** args) {
    min_max<false>(result, count, args);
}

void max_direct(ScriptValue* result, int count, ScriptValue** args) {
    min_max<true>(result, count, args);
}

int compare_reals_ascending(const void* a, const void* b) {
    const double d = *static_cast<const double*>(a) - *static_cast<const double*>(b);
    if (d == 0) return 0;
    return d < 0 ? -1 : 1;
}

BUILTIN_ROUTINE(abs) {
    result_set_real(result, abs_direct(arg_real(args, 0)));
}

BUILTIN_ROUTINE(round) {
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
    result_set_real(result, (x < 0 || std::isnan(x)) ? -1.0 : (x == 0 ? 0.0 : 1.0));
}

BUILTIN_ROUTINE(frac) {
    double whole = 0;
    result_set_real(result, std::modf(arg_real(args, 0), &whole));
}

BUILTIN_ROUTINE(sqrt) {
    const double x = arg_real(args, 0);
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
    const double n = arg_real(args, 0);
    const double x = arg_real(args, 1);
    result_set_real(result, std::log(x) / std::log(n));
}

BUILTIN_ROUTINE(sin) {
    result_set_real(result, snapped(float(std::sin(double(arg_float(args, 0))))));
}
BUILTIN_ROUTINE(cos) {
    result_set_real(result, snapped(float(std::cos(double(arg_float(args, 0))))));
}
BUILTIN_ROUTINE(tan) {
    result_set_real(result, snapped(float(std::tan(double(arg_float(args, 0))))));
}

BUILTIN_ROUTINE(arcsin) {
    const float x = arg_float(args, 0);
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
        result_set_real(result, 0.0);
        return;
    }
    result_set_real(result, snapped(float(std::acos(double(x)))));
}

BUILTIN_ROUTINE(arctan) {
    result_set_real(result, snapped(float(std::atan(double(arg_float(args, 0))))));
}

BUILTIN_ROUTINE(arctan2) {
    const float y = arg_float(args, 0);
    const float x = arg_float(args, 1);
    result_set_real(result, snapped(float(std::atan2(double(y), double(x)))));
}

namespace {

float degrees_to_radians_single(float deg) {
    return float(double(deg) * kPi / 180.0);
}
float radians_to_degrees_single(float rad) {
    return float(double(rad) * 180.0 / kPi);
}

}  // namespace

BUILTIN_ROUTINE(dsin) {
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
    ArgPointers pointers(argc, args);
    min_direct(&result, argc, pointers.list);
}

BUILTIN_ROUTINE(max) {
    ArgPointers pointers(argc, args);
    max_direct(&result, argc, pointers.list);
}

BUILTIN_ROUTINE(mean) {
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
    double local[64];
    double* values =
        argc <= 64
            ? local
            : static_cast<double*>(MemAlloc(sizeof(double) * size_t(argc), kSourceFile, __LINE__, false));
    for (int i = 0; i < argc; ++i) values[i] = arg_real(args, i);
    std::qsort(values, size_t(argc), sizeof(double), compare_reals_ascending);
    const double middle = values[argc / 2];
    if (values != local) MemFree(values);
    result_set_real(result, middle);
}

BUILTIN_ROUTINE(clamp) {
    const double v = arg_real(args, 0);
    const double lo = arg_real(args, 1);
    const double hi = arg_real(args, 2);
    double x = lo > v ? lo : v;
    if (hi < x) x = hi;
    result_set_real(result, x);
}

BUILTIN_ROUTINE(lerp) {
    const double a = arg_real(args, 0);
    const double b = arg_real(args, 1);
    const double t = arg_real(args, 2);
    result_set_real(result, a + t * (b - a));
}

BUILTIN_ROUTINE(point_distance) {
    const float dx = float(double(arg_float(args, 2)) - double(arg_float(args, 0)));
    const float dy = float(double(arg_float(args, 3)) - double(arg_float(args, 1)));
    const float sum = float(double(dx) * dx + double(dy) * dy);
    result_set_real(result, float(std::sqrt(double(sum))));
}

BUILTIN_ROUTINE(point_distance_3d) {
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
    d = float(std::fmod(double(d), 360.0));
    d = float(double(d) + 540.0);
    d = float(std::fmod(double(d), 360.0));
    result_set_real(result, double(d) - 180.0);
}

BUILTIN_ROUTINE(math_set_epsilon) {
    double e = arg_real(args, 0);
    if (!(e >= 0 && e < 1)) return;
    if (e == 0) e = 1e-11;
    comparison_epsilon = e;
}

BUILTIN_ROUTINE(math_get_epsilon) {
    result_set_real(result, comparison_epsilon);
}
