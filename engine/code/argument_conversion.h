#pragma once
// The object runtime's conversion to a number (its ToNumber), which the built-ins' argument getters
// apply to string and object arguments; the runtime sets it at start-up. Until then such
// arguments read as 0.

struct ScriptValue;

using ArgumentNumberConversion = int (*)(ScriptValue* out, const ScriptValue* value);
void arg_set_number_conversion(ArgumentNumberConversion conversion);
