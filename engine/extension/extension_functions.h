#pragma once
// Extension functions: the functions extension packages declare, called by id (call numbers
// 500000 + id). The binding tables give each id its external-function index and kind.

#include <cstdint>

#include "engine/code/script_value.h"

// Sizes the binding tables to count ids, all unbound (kind -1), and forgets added functions.
void Extension_BindingsReset(int32_t count);
// Binds an id to an external-function index (kind 0); an id outside the tables is ignored.
void Extension_Bind(int32_t id, int32_t external_index);
// The external-function index bound to the id (-1 unbound or out of range).
int32_t Extension_BoundIndex(int32_t id);
int32_t Extension_BindingCount();
// Adds a function outside the packages (game code and tests without a data file) at the next id,
// bound to the external index (-1: unbound); returns its id.
int32_t Extension_AddFunction(const char* name, int32_t external_index);
// The id of the first package function of that name (exact case), else of the last added
// function of that name; -1 when none.
int32_t Extension_FindFunction(const char* name);
// False for an id outside the tables or not bound to an external function; otherwise calls it.
bool Extension_Call(int32_t id, int32_t argument_count, ScriptValue* arguments, ScriptValue* result);
