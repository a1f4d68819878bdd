#pragma once
// Variables by name: globals and the variables of instances ("Misc.." group).

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(variable_global_exists);
BUILTIN_ROUTINE(variable_global_get);
BUILTIN_ROUTINE(variable_global_set);
BUILTIN_ROUTINE(variable_instance_exists);
BUILTIN_ROUTINE(variable_instance_get);
BUILTIN_ROUTINE(variable_instance_set);
BUILTIN_ROUTINE(variable_instance_get_names);
