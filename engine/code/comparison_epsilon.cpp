/*
 * Defines the global double comparison_epsilon with the starting value 1e-10.
 */
#include "engine/code/comparison_epsilon.h"

double comparison_epsilon = 1e-10;
