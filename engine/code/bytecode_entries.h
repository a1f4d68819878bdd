#pragma once

#include <cstdint>

class CCode;
class CInstance;
class VQObjectBase;
struct ScriptValue;

// The interpreter's entries, which it sets before start-up: code objects, scripts and function
// values whose code is bytecode run through them.
struct BytecodeEntries {
    void (*execute)(CCode* code, CInstance* self, CInstance* other, ScriptValue* result,
                    int32_t argument_count, const ScriptValue* arguments) = nullptr;
    bool (*call_function)(VQObjectBase* function, VQObjectBase* self, ScriptValue* result,
                          int32_t argument_count, const ScriptValue* arguments) = nullptr;
    VQObjectBase* (*capture_locals)() = nullptr;
};
