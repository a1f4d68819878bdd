#pragma once
// The shape in which an area hands its built-ins to the function table: (name, routine, argument
// count (-1 any), flag). Every family registers through one call, register_<family>_functions,
// given a BuiltinContext, and lists its entries in constexpr tables walked by add_builtins.

#include <cstdint>
#include <span>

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

// What every family's registration is given: the operation its entries go through, and the room
// model of the game, which decides a few families' entries.
struct BuiltinContext {
    BuiltinRegistrar add = nullptr;
    bool layer_mode = false;
};

// Hands a table's rows to the context in order.
inline void add_builtins(const BuiltinContext& builtins, std::span<const BuiltinEntry> table) {
    for (const BuiltinEntry& e : table) builtins.add(e.name, e.routine, e.argument_count, e.flag);
}
