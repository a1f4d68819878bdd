#pragma once
// The generated unit that ties the compiled game code to the embedded game data file.

#include <cstdint>

class CInstance;
struct ScriptValue;

// One record of the compiled call-stack chain, linked by every compiled routine while it runs.
struct CompiledCallRecord {
    CompiledCallRecord* previous;
    const char* name;
    int line;
};

using EventRoutine = void (*)(CInstance* self, CInstance* other);
using ScriptRoutine = ScriptValue& (*)(CInstance* self, CInstance* other, ScriptValue& result,
                                       int argumentCount, ScriptValue** arguments);

// Record N serves code index N. Exactly one of the two routines is set.
struct CompiledFunction {
    const char* name;
    EventRoutine event;
    ScriptRoutine script;
};

// A name the compiled code refers to; the id is resolved when the game data is loaded.
struct NameRecord {
    const char* name;
    int32_t id;
};

struct GameDescriptor {
    const uint8_t* data;
    uint32_t dataLength;
    int32_t globalVariableCount;
    int32_t instanceVariableCount;
    int32_t compiledFunctionCount;
    NameRecord* variableNames;                  // null-name terminated
    NameRecord* functionNames;                  // null-name terminated
    const CompiledFunction* compiledFunctions;  // compiledFunctionCount records, no terminator
    CompiledCallRecord** callStackHead;
};

// Defined by the generated unit linked into the executable.
const GameDescriptor& GameDescriptor_Get();

// Head of the compiled call-stack chain: the innermost running compiled routine's record.
extern CompiledCallRecord* g_compiledCallStack;
