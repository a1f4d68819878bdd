#pragma once
// The data structures' tolerance for equal reals (set by ds_set_precision); lives for the whole run.

extern double g_DsPrecision;
