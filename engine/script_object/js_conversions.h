#pragma once
// Conversions of the script object runtime that the engine's argument getters use.

struct ScriptValue;

// Number of a string (leading and trailing white space skipped; "0x" hexadecimal; "Infinity",
// "+Infinity", "-Infinity"; decimal text; anything else NaN) or of a number-like value; the out
// value becomes a real. Returns 0 on success, 1 on failure (objects: no runtime here yet).
int JS_ToNumber(ScriptValue* out, const ScriptValue* value);
