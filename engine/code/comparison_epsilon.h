#pragma once
// Tolerance of the equality of reals in value comparisons and in the compiled game's comparisons:
// g_hot.code.comparison_epsilon(), set only by math_set_epsilon.

#include "engine/base/hot_counters.h"

inline void code_set_comparison_epsilon(double epsilon) {
    g_hot.code.comparison_epsilon_ = epsilon;
}
