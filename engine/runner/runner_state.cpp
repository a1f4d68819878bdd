#include "engine/runner/runner_state.h"

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"

constinit RunnerState g_runner;

void runner_state_reset() {
    GameLoaderState& loader = g_runner.game_loader;
    MemFree(loader.descriptor);
    MemFree(loader.debug_file);
    delete loader.options_ini;
    g_runner = RunnerState{};
}
