/*
 * Fills the global runner state with parts a loaded game would own, resets it and checks that they
 * are released and the fields are back at their defaults.
 */
#include "engine/runner/runner_state.h"

#include <gtest/gtest.h>

#include "engine/base/ini_file.h"
#include "engine/base/memory_manager.h"
#include "engine/runner/game_loader.h"

namespace {

// The reset releases the loader's descriptor copy, debug side file and options before it forgets
// them.
TEST(RunnerState, ResetReleasesTheLoadedGamesParts) {
    // The loader fields are overwritten after this copy, so the reset releases the test's own
    // objects and not the ones saved here.
    const RunnerState saved = g_runner;
    GameLoaderState& loader = g_runner.game_loader;
    loader.descriptor = nullptr;
    loader.options_ini = new IniFile();
    uint8_t* const debug_file = static_cast<uint8_t*>(MemAlloc(1024, __FILE__, __LINE__, true));
    loader.debug_file = debug_file;
    loader.first_game_path = "game.win";
    g_runner.startup.first_builtin = 12;

    runner_state_reset();

    EXPECT_EQ(RunnerOptions_Ini(), nullptr);
    EXPECT_EQ(GameData_Descriptor(), nullptr);
    EXPECT_EQ(g_runner.game_loader.debug_file, nullptr);
    // Asked through the local pointer, as the loader's field is already null.
    EXPECT_FALSE(MemIsAllocated(debug_file)) << "the debug side file was not released";
    EXPECT_TRUE(g_runner.game_loader.first_game_path.empty());
    EXPECT_EQ(g_runner.startup.first_builtin, -1);

    g_runner = saved;
}

}  // namespace
