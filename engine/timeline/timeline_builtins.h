#pragma once
// The time-line built-ins of the "Resource.." group.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(timeline_exists);
BUILTIN_ROUTINE(timeline_get_name);
BUILTIN_ROUTINE(timeline_add);
BUILTIN_ROUTINE(timeline_delete);
BUILTIN_ROUTINE(timeline_moment_clear);
BUILTIN_ROUTINE(timeline_clear);
BUILTIN_ROUTINE(timeline_moment_add);
BUILTIN_ROUTINE(timeline_moment_add_script);
BUILTIN_ROUTINE(timeline_size);
BUILTIN_ROUTINE(timeline_max_moment);

struct BuiltinContext;
void register_timeline_functions(const BuiltinContext& builtins);
