#pragma once

#include <cstdint>

struct ScriptValue;

// The arguments of the script call in progress (read by the argument variables).
struct CurrentArguments {
    ScriptValue* values = nullptr;
    int32_t count = 0;
};
