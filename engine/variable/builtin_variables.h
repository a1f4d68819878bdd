#pragma once
// The built-in variables: the table and the registration of their families at start-up.

#include "engine/code/builtin_variable_table.h"

// Empties the table and the global-declaration flags.
void builtin_variables_free();

// Start-up: empties the table, then registers the per-instance variables (group 1), the global
// variables (group 2) and the platform variables (group 3), in their fixed order.
void builtin_variables_init();
void register_instance_variables();
void register_global_variables();
void register_os_variables();
