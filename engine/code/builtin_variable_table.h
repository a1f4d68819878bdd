#pragma once
// The built-in variable table: ids 0 to 9999 name an entry with a getter and (unless read-only) a
// setter; the area that owns a variable registers it at start-up.

#include <cstdint>

#include "engine/code/builtin_variable_entry.h"
#include "engine/code/script_value.h"

// The 501st and later registrations are refused with a message box.
void builtin_variable_add(const char* name, BuiltinGetter getter, BuiltinSetter setter);
int32_t builtin_variable_find(const char* name);
// "<unknown built-in variable>" outside the table.
const char* builtin_variable_name(int32_t index);
int32_t builtin_variable_count();
// The entry at an index, or null.
const RVariableRoutine* builtin_variable_entry(int32_t index);
// Empties the table; the first global id goes back to 0.
void builtin_variable_table_clear();

// The id of the first global variable (argument_relative); smaller ids are per-instance. 0 until
// marked (the table's current count becomes it); clearing the table returns it to 0.
int32_t builtin_global_first_id();
void builtin_global_first_id_mark();
