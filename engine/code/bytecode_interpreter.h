#pragma once
// The bytecode interpreter: runs a code object's bytecode with self and other. Each run and each
// script call gets an activation with its own value stack, locals and with-frames; script calls
// nest up to a fixed depth, past which the run ends with the "Stack overflow..." message.

#include <cstdint>

#include "engine/code/script_value.h"

class CCode;
class VMBuffer;

// Nested activations (runs and script calls) allowed at once.
constexpr int kVmMaxDepth = 256;
// Stack items one activation may hold.
constexpr uint32_t kVmMaxStackItems = 4096;

// Runs the code's bytecode (a code object without bytecode runs nothing). The arguments are
// copied. result (may be null) receives what `ret` returned, else the item left on top of the
// stack, else stays as it was. A fatal error ends the run.
void vm_execute(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                int32_t argument_count = 0, const ScriptValue* arguments = nullptr);

// The routine and instruction offset the innermost activation is executing (false when no run is
// in progress), for the debugger.
bool vm_current_position(const VMBuffer** buffer, uint32_t* offset);
