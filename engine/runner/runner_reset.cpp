/*
 * Returns the runner's record to its starting values, releasing textures and loader memory first.
 */
#include "engine/runner/runner_reset.h"

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/runner/runner_state.h"
#include "engine/runner/texture_device.h"

constinit RunnerState g_runner;

void runner_state_reset() {
    Texture_RestorePageEntries();
    Texture_FreeDeviceTextures();
    GameLoaderState& loader = g_runner.game_loader;
    // The assignment below overwrites these pointers without freeing what they own, so this has to
    // come before it.
    MemFree(loader.descriptor);
    MemFree(loader.debug_file);
    delete loader.options_ini;
    g_runner = RunnerState{};
}
