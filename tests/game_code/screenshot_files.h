#pragma once
// What the by-hand screenshot runs share: a picture saved by the game and copied into the build
// folder, and a stage's own clock run on with the ship kept alive.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game_code/game_fixture.h"

namespace game_test {

// The game saves into its save area; the picture is copied out from there.
inline void SaveScreenshot(const std::string& file) {
    Call("screen_save", {file.c_str()});
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SaveFolder()))
        if (entry.path().filename() == file) {
            std::filesystem::copy_file(entry.path(), build / file,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
    ADD_FAILURE() << file << " was not written";
}

// Runs the stage controller's clock on to a stage time, the ship kept alive.
inline void RunStageTo(int controller_object, double stage_time) {
    const double controller = FirstInstance(controller_object);
    // A clock that stands still this long is stuck: the run gives up rather than hang the test.
    constexpr int kStillSteps = 20000;
    for (double last = InstanceVar(controller, "stage_time").real, still = 0;
         InstanceVar(controller, "stage_time").real < stage_time;) {
        SetGlobal("lives", 9.0);
        RunFrames(1);
        const double now = InstanceVar(controller, "stage_time").real;
        still = now == last ? still + 1 : 0;
        last = now;
        if (still == kStillSteps) {
            ADD_FAILURE() << "gave up waiting for the stage clock to reach " << stage_time << ": it stood at "
                          << last << " for " << kStillSteps << " steps";
            return;
        }
    }
}

}  // namespace game_test
