/*
 * Defines the shared tolerance for equal reals, starting at 1e-8.
 */
#include "engine/support/ds_precision.h"

double g_DsPrecision = 1e-8;
