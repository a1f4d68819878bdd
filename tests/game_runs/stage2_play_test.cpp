// Stage 2 played through the real program from boot: START with the first ship, its shot held down
// from the spawn through stage 1 and on through stage 2, its mid-boss and both forms of its boss, to
// the stage-clear controller and the first step of stage 3 (a run from the stage select would end
// at the clear instead). The trace of stage 2's own objects is kept as a fixture; the same input
// played headless and drawn offscreen gives the same trace to the byte.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// From boot with the first ship, its lives raised so that it lasts; stage 3 begins 25,133 steps
// into stage 1, and the run goes on past it.
const game_runs::RunScript kStage2PlayStart = game_runs::StartRun({.lives = 99});
const long long kStage2PlaySteps = kStage2PlayStart.at(25133) + game_runs::kStepsPastTheRoom;

std::string Stage2PlayScript() {
    return kStage2PlayStart.script + std::to_string(kStage2PlayStart.at(20)) + " press z\n";
}

harness::RunResult Stage2PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage2PlayScript(), kStage2PlaySteps, drawn);
}

TEST(Stage2Play, HoldingTheShotFromTheSpawnClearsStageTwoIntoStageThreeHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage2PlayPlay, false);
    auto second = std::async(std::launch::async, Stage2PlayPlay, true);
    const harness::RunResult headless = first.get();
    const harness::RunResult drawn = second.get();
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(drawn.exitCode, 0) << drawn.output;
    EXPECT_EQ(headless.trace.find("\nerror "), std::string::npos);
    const std::string trace = game_runs::UpToRoom(headless.trace, "rm_stage2", "rm_stage3");
    ASSERT_NE(trace, "") << "no stage 3 within " << game_runs::kStepsPastTheRoom << " steps of step "
                         << kStage2PlayStart.at(25133);
    // From stage 2's room on: the controllers, enemies, bosses, wrecks and the ship's deaths; shots,
    // bullets and effects are left out.
    const std::string kept = game_runs::StageLines(
        trace,
        {"obj_ctrl_", "obj_tank", "obj_bigtank", "obj_bosozoku", "obj_en1", "obj_dragon", "obj_st2midboss",
         "obj_genbu", "obj_friedbike", "obj_player_dead"},
        "rm_stage2");
    // The mid-boss, both forms in turn and their wrecks, then the clear and the next stage.
    size_t at = 0;
    for (const char* mark :
         {" obj_st2midboss ", " obj_st2midbossded ", " obj_genbu ", " obj_genbuhead ", " obj_friedbike ",
          " obj_genbujet ", " obj_genbufried ", " obj_ctrl_clear ", " rm_stage3\n"}) {
        at = kept.find(mark, at);
        ASSERT_NE(at, std::string::npos) << mark << "\n" << kept;
    }
    EXPECT_EQ(harness::FirstDifference(headless.trace, drawn.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage2_play/trace.txt";
    if (std::getenv("STAGE2_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), trace), "");
}

}  // namespace
