#pragma once
// Three-way comparison of two values with a tolerance for reals: 0 equal, -1 a below b, 1 a above.

#include "engine/code/script_value.h"

int value_compare(const ScriptValue* a, const ScriptValue* b, double epsilon);
