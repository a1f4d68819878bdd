#pragma once
// The debugger's handlers of the bytecode run, which the interpreter's record holds.

#include <cstdint>

class CCode;
class VMBuffer;

// Called when execution reaches an armed breakpoint (with the breakpoint's routine and offset),
// before the original instruction runs; null: nothing is called.
using VmBreakpointHandler = void (*)(const VMBuffer* buffer, uint32_t offset);

// Called before each instruction while set (stepping), with the instruction's code object, routine
// and offset; null: nothing is called.
using VmStepHandler = void (*)(const CCode* code, const VMBuffer* buffer, uint32_t offset);
