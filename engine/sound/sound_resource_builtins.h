#pragma once
// The legacy sound resource built-ins of the "Resource.." group; under the new audio system only
// the queries answer.

#include "engine/code/function_common.h"

BUILTIN_ROUTINE(sound_exists);
BUILTIN_ROUTINE(sound_get_name);
BUILTIN_ROUTINE(sound_get_kind);
BUILTIN_ROUTINE(sound_get_preload);
BUILTIN_ROUTINE(sound_discard);
BUILTIN_ROUTINE(sound_restore);
BUILTIN_ROUTINE(sound_add);
BUILTIN_ROUTINE(sound_replace);
BUILTIN_ROUTINE(sound_delete);

struct BuiltinContext;
void register_sound_resource_functions(const BuiltinContext& builtins);
