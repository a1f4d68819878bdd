#pragma once
// An entry of the function table, and the shape of a built-in's routine.

#include <cstdint>

class CInstance;
struct ScriptValue;

// Built-in function: (result, self, other, argument count, arguments).
using TRoutine = void (*)(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                          ScriptValue* args);

struct RFunction {
    char name[64];
    TRoutine routine;
    int32_t argument_count;  // -1: any number
    uint8_t flag;
    int32_t spare;
};
