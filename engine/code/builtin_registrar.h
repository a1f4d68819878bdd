#pragma once
// The shape in which an area hands its built-ins to the function table: (name, routine, argument
// count (-1 any), flag). The function table's own add operation has this shape.

#include <cstdint>

#include "engine/code/script_value.h"

using BuiltinRegistrar = int32_t (*)(const char* name, TRoutine routine, int32_t argument_count,
                                     uint8_t flag);

// One row of an area's table of built-ins.
struct BuiltinEntry {
    const char* name;
    TRoutine routine;
    int32_t argument_count;
    uint8_t flag = 0;
};
