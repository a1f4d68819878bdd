#pragma once
// Game options of the OPTN chunk that other areas read.

#include <cstdint>

struct GameOptions {
    // Reading a variable that was never set is an error.
    bool variable_errors = false;
    // The game's own constants, in chunk order (owned copies of the name and value texts).
    int32_t constant_count = 0;
    char** constant_names = nullptr;
    char** constant_values = nullptr;
};

extern GameOptions g_GameOptions;
