#pragma once
// The trigonometric built-ins of one number (sin, cos, tan), for their routines and for compiled
// code's direct calls alike: the number taken as a float (a real that is not finite counts as 0),
// the answer worked in double, rounded to a float and snapped to 0 below 0.00001 in size.

#include <cmath>
#include <cstdint>

namespace trig_builtins {

inline float argument(double x) {
    return std::isfinite(x) ? float(x) : 0.0f;
}
inline double snapped(float r) {
    return std::fabs(r) < 0.00001f ? 0.0 : double(r);
}
inline double sin_of(float x) {
    return snapped(float(std::sin(double(x))));
}
inline double cos_of(float x) {
    return snapped(float(std::cos(double(x))));
}
inline double tan_of(float x) {
    return snapped(float(std::tan(double(x))));
}

// One of these built-ins as a game's function table records it, with its answer: compiled code
// that names it works the answer out in place. As a number it is the record.
struct FunctionRecord {
    int32_t record;
    double (*answer)(float);
    constexpr operator int32_t() const { return record; }
};

}  // namespace trig_builtins
