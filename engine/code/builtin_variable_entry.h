/*
 * Defines a table row and the table's capacity; a row's name is a heap copy that the table frees,
 * and `settable` mirrors whether a setter exists.
 */
#pragma once
// An entry of the built-in variable table.

#include <cstdint>

class CInstance;
struct ScriptValue;

using BuiltinGetter = bool (*)(CInstance* instance, int32_t array_index, ScriptValue* result);
using BuiltinSetter = bool (*)(CInstance* instance, int32_t array_index, ScriptValue* value);

constexpr int32_t BUILTIN_VARIABLE_MAX = 500;

struct RVariableRoutine {
    char* name;
    BuiltinGetter getter;
    BuiltinSetter setter;
    bool settable;
};
