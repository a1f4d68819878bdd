#pragma once
// Every mutable variable of the variable area in one record, constant-initialised.

#include <cstdint>
#include <vector>

struct VariableState {
    // The global variables' flags by slot, saved and loaded with the globals.
    std::vector<uint8_t> global_flags;
    // Set when a targeted read finds no instance.
    bool no_instance = false;
};
extern VariableState g_variable;
