#pragma once
// Tolerance of the equality of reals in value comparisons and in the compiled game's comparisons.
// Written only by math_set_epsilon.

extern double comparison_epsilon;
