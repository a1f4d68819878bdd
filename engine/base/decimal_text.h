#pragma once
// Texts read as decimal integers: leading white space, an optional sign, digits; no digits give 0.

#include <cstdint>

// Stops at the first non-digit; values beyond the int32 range saturate.
int32_t DecimalText_ToInt(const char* text);
