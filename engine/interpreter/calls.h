#pragma once
// Compiled code's calls of built-in and extension functions by run-time id.

#include <cstdint>

#include "engine/code/game_descriptor.h"
#include "engine/code/script_value.h"

// Calls function-table entry `id` with copies of the arguments; the result is released first. A
// runtime object as self or other reaches only the object runtime's intrinsics; other built-ins get
// no instance in its place.
ScriptValue& call_builtin_by_id(CInstance* self, CInstance* other, ScriptValue& result,
                                int32_t argument_count, int32_t id, ScriptValue** arguments);
// Calls extension function `id` (a call number, 500000 + index); an unbound id leaves the result 0.
ScriptValue& call_extension_by_id(CInstance* self, CInstance* other, ScriptValue& result,
                                  int32_t argument_count, int32_t id, ScriptValue** arguments);
// Calls what a function number names, as Function_Find gives it: an extension function (from
// 500000) or a function-table entry.
ScriptValue& call_function_by_number(CInstance* self, CInstance* other, ScriptValue& result,
                                     int32_t argument_count, int32_t number, ScriptValue** arguments);
// The call number of a name: script, then extension function, then (compiled mode off)
// script_execute, then built-in.
bool Function_Find(const char* name, int32_t* number);

// Restores the compiled call-stack head from a saved record.
void script_frame_unwind(CompiledCallRecord* saved);
