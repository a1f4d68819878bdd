#pragma once

#include <cstdint>

// What the log attributes an allocation to, supplied by the function-call and interpreter code.
struct MemLogContext {
    // Name of the built-in function being called, or null.
    const char* (*current_builtin)() = nullptr;
    // Fills up to max (code name, source line) pairs of the running bytecode, innermost first;
    // returns the count.
    int (*call_stack)(const char** names, int32_t* lines, int max) = nullptr;
};
