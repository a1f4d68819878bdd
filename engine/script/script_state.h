#pragma once
// Every mutable variable of the script area in one record, constant-initialised.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/script/current_arguments.h"

class CScript;

struct ScriptState {
    CurrentArguments current_arguments;
    std::vector<std::unique_ptr<CScript>> scripts;
    // The codes run to initialise the globals, in order.
    std::vector<int32_t> global_init;
};
extern ScriptState g_script;
