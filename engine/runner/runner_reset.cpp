#include "engine/runner/runner_reset.h"

#include "engine/base/memory_manager.h"
#include "engine/runner/runner_state.h"

constinit RunnerState g_runner;

void runner_state_reset() {
    GameLoaderState& loader = g_runner.game_loader;
    // Into the game data the loader still holds; chunks read from bytes of the caller's own were
    // theirs to give back, and those bytes may be gone.
    if (loader.data != nullptr) Texture_RestorePageEntries();
    Texture_FreeDeviceTextures();
    MemFree(loader.descriptor);
    MemFree(loader.debug_file);
    delete loader.options_ini;
    g_runner = RunnerState{};
}
