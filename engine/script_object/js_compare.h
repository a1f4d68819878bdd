#pragma once
// Comparisons of the object runtime: strict and abstract equality, the relational comparison,
// SameValue and the descriptor predicates. Values of different kinds are different types, so a
// real, an int32 and an int64 are never equal to one another.

#include <cstdint>

#include "engine/code/script_value.h"

bool JS_StrictEquals(const ScriptValue* x, const ScriptValue* y);
// Status 0, 1 (a conversion failed and a TypeError was thrown) or 2; out's payload 1.0 or 0.0.
int JS_AbstractEquals(ScriptValue* out, const ScriptValue* x, const ScriptValue* y);
// Whether x < y: out a real 1.0 or 0.0, or undefined when a NaN took part.
int JS_AbstractRelationalCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y,
                                 bool left_first);
bool JS_SameValue(const ScriptValue* x, const ScriptValue* y);
bool JS_IsDataDescriptor(const ScriptValue* property);
bool JS_IsGenericDescriptor(const ScriptValue* property);
