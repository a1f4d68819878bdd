#include "tools/packer/engine_builtins.h"

#include "engine/code/builtin_variable_table.h"
#include "engine/code/consoles.h"
#include "engine/code/function_table.h"
#include "engine/data/game_header.h"
#include "engine/runner/builtin_registration.h"
#include "engine/runner/engine_reset.h"
#include "engine/variable/builtin_variables.h"

EngineBuiltins EngineBuiltinNames(bool layerMode) {
    // Registration logs, and some families look for their files; none of it is the packer's output.
    for (TConsole* console : {&DebugConsole, &OutputConsole, &VerboseConsole}) console->SetEnabled(false);
    GameHeader().layer_mode = layerMode;
    InitPVLFunctions();
    builtin_variables_init();
    EngineBuiltins names;
    for (int32_t i = 0; i < Function_Count(); ++i) names.functions.insert(Function_Entry(i)->name);
    for (int32_t i = 0; i < builtin_variable_count(); ++i) names.variables.insert(builtin_variable_name(i));
    // What the registration made is released, as before a game is loaded.
    engine_reset();
    return names;
}
