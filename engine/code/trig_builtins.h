#pragma once
// The trigonometric built-ins of one number (sin, cos, tan), for their routines and for compiled
// code's direct calls alike: the number taken as a float (a real that is not finite counts as 0),
// the answer worked in double, rounded to a float and snapped to 0 below 0.00001 in size.

#include <cmath>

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

// The same of a real, as compiled code that names the built-in calls it in place.
inline double sin_of_real(double x) {
    return sin_of(argument(x));
}
inline double cos_of_real(double x) {
    return cos_of(argument(x));
}
inline double tan_of_real(double x) {
    return tan_of(argument(x));
}

}  // namespace trig_builtins
