#pragma once
// Variable names: the dynamic list of user-variable names (id = 100000 + position).

#include <cstdint>

// The id of the name (exact, case-sensitive), appending a copy when absent.
int32_t Variable_FindName(const char* name);
// The id of the name, or -1; nothing is appended.
int32_t Variable_Find(const char* name);
// The name of a user variable id, or "<unknown variable>".
const char* Variable_GetName(const char* script_name, int32_t scope, int32_t id);
// Shut-down: frees every name.
void Variable_FreeNames();
