#pragma once
// Tolerance of the equality of reals in value comparisons and in the compiled game's comparisons:
// g_code.comparison_epsilon, written only by math_set_epsilon.

#include "engine/code/code_state.h"
