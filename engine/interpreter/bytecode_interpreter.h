#pragma once
// The bytecode interpreter: runs a code object's bytecode with self and other. Each run and each
// script call gets an activation with its own value stack, locals and with-frames; script calls
// nest up to a fixed depth, past which the run ends with the "Stack overflow..." message.

#include <cstdint>

#include "engine/code/script_value.h"
#include "engine/interpreter/vm_handlers.h"

class CCode;
class VMBuffer;
class VQObjectBase;

// Nested activations (runs and script calls) allowed at once.
constexpr int kVmMaxDepth = 256;
// Stack items one activation may hold.
constexpr uint32_t kVmMaxStackItems = 4096;

// Runs the code's bytecode (a code object without bytecode runs nothing). The arguments are
// copied. result (may be null) receives what `ret` returned, else the item left on top of the
// stack, else stays as it was. A fatal error ends the run.
void vm_execute(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                int32_t argument_count = 0, const ScriptValue* arguments = nullptr);

// Runs a function value made from a script whose code is bytecode, with the object as self and
// other, its locals inside the scope the function closed over; false (nothing runs) for any other
// function.
bool vm_call_function(VQObjectBase* function, VQObjectBase* self, ScriptValue* result, int32_t argument_count,
                      const ScriptValue* arguments);

// Code objects, scripts and function values of the lower areas run bytecode through the entries
// this sets; a step of start-up.
void bytecode_entries_install();

// The routine and instruction offset the innermost activation is executing (false when no run is
// in progress), for the debugger.
bool vm_current_position(const VMBuffer** buffer, uint32_t* offset);

// One running activation as the debugger sees it.
struct VmFrameView {
    const CCode* code;
    const VMBuffer* buffer;
    // The offset of the instruction being executed, and of the one after it (where a frame that
    // called out resumes).
    uint32_t current;
    uint32_t next;
    // Null when no instance (a runtime object stands in for it).
    CInstance* self;
    CInstance* other;
    const ScriptValue* arguments;
    int32_t argument_count;
    const ScriptValue* locals;
    int32_t local_count;
};

// The running activations, innermost first, at most `max` of them; how many were written.
int32_t vm_frames(VmFrameView* out, int32_t max);
// The locals of the innermost running code as an object the object runtime keeps from now on
// (a function made there closes over them); null when no run is in progress.
VQObjectBase* vm_capture_locals();

// The number of running activations.
int32_t vm_depth();

void vm_set_breakpoint_handler(VmBreakpointHandler handler);

void vm_set_step_handler(VmStepHandler handler);

// Runs debugger code as a run of its own on top of the innermost activation, with that
// activation's self, other and locals (shared), or with `self` as self and other and no locals
// when nothing runs. The nesting and stack limits hold; an error stops this run and nothing
// outside it. False when it could not start or stopped on an error; result (may be null) as for
// vm_execute.
bool vm_evaluate(CCode* code, CInstance* self, ScriptValue* result);
