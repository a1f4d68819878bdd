#pragma once
// Extension functions: functions that extension packages declare (and functions code adds), called
// by number (call numbers 500000 + id). The package table lives in extension_package.

#include <cstdint>

#include "engine/code/script_value.h"

// Adds a function bound to an external function index (-1: unbound); returns its id.
int32_t Extension_AddFunction(const char* name, int32_t external_index);
// The id of the first package function with this name, else of the last added one, or -1.
int32_t Extension_FindFunction(const char* name);
// Calls function `index`; an unbound or unknown index does nothing.
void Extension_Call(int32_t index, int32_t argument_count, ScriptValue* arguments, ScriptValue* result);
void Extension_Reset();
