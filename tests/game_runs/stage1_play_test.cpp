// Stage 1 played through the real program from boot through the menus, the first ship held at its
// spawn with its shot held down, from the stage's start through the stage-clear controller into
// stage 2. The trace of the stage's own objects up to stage 2's start is kept as a fixture; the same
// input played headless and drawn offscreen gives the same trace to the byte.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// From boot with the first ship, its lives raised so that it lasts; stage 2 begins 12,538 steps
// into stage 1, and the run goes on past it.
const game_runs::RunScript kStage1Start = game_runs::StartRun({.lives = 99});
const long long kStage1Steps = kStage1Start.at(12538) + game_runs::kStepsPastTheRoom;

std::string Stage1Script() {
    return kStage1Start.script + std::to_string(kStage1Start.at(20)) + " press z\n";
}

std::string PlayStage1(bool drawn) {
    return game_runs::PlaySmall(Stage1Script(), kStage1Steps, drawn).trace;
}

TEST(Stage1Play, HoldingTheShotFromTheSpawnClearsTheStageEntersTheNextHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, PlayStage1, false);
    auto second = std::async(std::launch::async, PlayStage1, true);
    const std::string whole = first.get();
    const std::string drawn = second.get();
    const std::string trace = game_runs::UpToRoom(whole, "rm_stage1", "rm_stage2");
    ASSERT_NE(trace, "") << "no stage 2 within " << game_runs::kStepsPastTheRoom << " steps of step "
                         << kStage1Start.at(12538);
    // The stage's controllers, enemies, bosses and the ship's deaths; shots, bullets and effects
    // are left out.
    const std::string kept =
        game_runs::StageLines(trace, {"obj_ctrl_", "obj_tank", "obj_shigeru", "obj_en1", "obj_otaku",
                                      "obj_dragon", "obj_bigtank", "obj_building", "obj_player_dead"});
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage1_play/trace.txt";
    const size_t clear = kept.find(" obj_ctrl_clear ");
    ASSERT_NE(clear, std::string::npos) << kept;
    EXPECT_NE(kept.find(" rm_stage2\n", clear), std::string::npos) << kept;
    EXPECT_EQ(harness::FirstDifference(whole, drawn), "");
    if (std::getenv("STAGE1_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), trace), "");
}

}  // namespace
