#pragma once
// The function table: every built-in function by name, with its routine and argument count. Each
// area registers its own built-ins at start-up; call numbers also cover scripts and extensions.

#include <cstdint>

#include "engine/code/function_entry.h"
#include "engine/code/script_value.h"

// Call numbers.
constexpr int32_t CALL_SCRIPT_BASE = 100000;
constexpr int32_t CALL_SCRIPT_EXECUTE = 499999;
constexpr int32_t CALL_EXTENSION_BASE = 500000;

// Appends an entry (a name longer than 63 characters is cut); returns the new count.
int32_t Function_Add(const char* name, TRoutine routine, int32_t argument_count, uint8_t flag);
// The first entry with exactly this name, or -1.
int32_t Function_IndexOf(const char* name);
// The first entry with exactly this name gets the routine; an unknown name changes nothing.
void Function_Replace(const char* name, TRoutine routine);
// Leaves the outputs untouched for an index outside the table.
void Function_Get(int32_t index, const char** name, TRoutine* routine, int32_t* argument_count,
                  uint8_t* flag);
// The entry at an index, or null.
const RFunction* Function_Entry(int32_t index);
int32_t Function_Count();
void Function_Free();
// Compiled mode: every script runs as a native routine (always on in this game).
bool function_table_compiled_mode();
void function_table_set_compiled_mode(bool on);
