#pragma once
// Three-way comparison of two values with a tolerance for reals: 0 equal, -1 a below b, 1 a above.

#include "engine/code/script_value.h"

int value_compare(const ScriptValue* a, const ScriptValue* b, double epsilon);

// The kinds compared as reals with each other: reals and bools.
inline bool value_compares_as_real(const ScriptValue& value) {
    const uint32_t k = value.kind_of();
    return k == VALUE_REAL || k == VALUE_BOOL;
}
