#pragma once
// Helpers shared by the builders of the runtime's library: member functions and argument reads.

#include <cstdint>

#include "engine/code/script_value.h"

class VQObjectBase;

// Sets a new built-in function object (routine, "length") on the object with the attributes.
VQObjectBase* JS_AddMethod(VQObjectBase* object, const char* name, TRoutine routine, int32_t length,
                           uint32_t attributes);
// Argument i, or undefined past the count.
const ScriptValue& JS_Argument(int argc, const ScriptValue* args, int i);
// Sets the built-in on the global object (when there is one) with the attributes.
void JS_SetGlobal(const char* name, const ScriptValue* value, uint32_t attributes);
