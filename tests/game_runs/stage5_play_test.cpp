// Stage 5 played through the real program from boot: the title's stage select, the first ship held
// at its spawn with its shot held down, through the base's tanks, boxes, little mechas and item
// carriers and the boss's three forms with their dialogues to the stage clear; a run begun at the
// stage select is one stage long, so SHOT then takes it back to the title. The trace of the stage's
// own objects is kept as a fixture; the same input played headless and drawn offscreen gives the
// same trace to the byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// The boss comes 7,555 steps into the stage, the stage clear 16,910 steps in and the run's end 161
// steps later; the shot is let go, then SHOT goes back to the title, whose room begins 17,322 steps
// into the stage; the run goes on past it.
const game_runs::RunScript kStage5PlayStart = game_runs::StartRun({.stage = 5, .lives = 99});
const long long kStage5PlaySteps = kStage5PlayStart.at(17322) + game_runs::kStepsPastTheRoom;

std::string Stage5PlayScript() {
    std::string script = kStage5PlayStart.script + std::to_string(kStage5PlayStart.at(20)) + " press z\n";
    script += std::to_string(kStage5PlayStart.at(17220)) + " release z\n";
    game_runs::Taps({"z"}, int(kStage5PlayStart.at(17280)), &script);
    return script;
}

// The rooms, the watches and the comings and goings of the stage's controllers, ground enemies,
// little mechas, carriers, boss forms, wrecks and the ship's deaths; shots, bullets, coins and
// effects are left out.
std::string Stage5PlayStageObjects(const std::string& trace) {
    return game_runs::StageLines(
        trace, {"obj_ctrl_", "obj_tank", "obj_bigtank", "obj_box1", "obj_littlemecha", "obj_enpowerup",
                "obj_enbomb", "obj_st5boss", "obj_player_dead"});
}

// The boss chain's comings and goings, the dialogues, the stage clear and the run's end, in order.
std::vector<std::string> Stage5PlayChain(const std::string& kept) {
    return game_runs::Comings(kept,
                              {"obj_st5boss", "obj_ctrl_bosstext", "obj_ctrl_clear", "obj_ctrl_gameover"});
}

harness::RunResult Stage5PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage5PlayScript(), kStage5PlaySteps, drawn);
}

TEST(Stage5Play, HoldingTheShotFromTheSpawnClearsTheStageThroughEveryBossFormHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage5PlayPlay, false);
    auto second = std::async(std::launch::async, Stage5PlayPlay, true);
    const harness::RunResult headless = first.get();
    const harness::RunResult drawn = second.get();
    EXPECT_EQ(headless.exitCode, 0);
    EXPECT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(headless.trace.find("\nerror "), std::string::npos);
    const std::string upToTitle = game_runs::UpToRoom(headless.trace, "rm_stage5", "rm_menu");
    ASSERT_NE(upToTitle, "") << "no title within " << game_runs::kStepsPastTheRoom << " steps of step "
                             << kStage5PlayStart.at(17322);
    const std::string kept = Stage5PlayStageObjects(upToTitle);
    // The warning's page, then each form hands over beside its wreck with the next form and a
    // dialogue page; the last leaves its wreck and the closing page; then the clear and the run's end.
    const std::vector<std::string> chain = {
        "create obj_ctrl_bosstext",  "destroy obj_ctrl_bosstext", "create obj_st5boss1",
        "create obj_st5boss1fried",  "create obj_st5boss2",       "create obj_ctrl_bosstext",
        "destroy obj_st5boss1",      "destroy obj_st5boss1fried", "destroy obj_ctrl_bosstext",
        "create obj_st5boss2fried",  "create obj_st5boss3",       "create obj_ctrl_bosstext",
        "destroy obj_st5boss2",      "destroy obj_st5boss2fried", "destroy obj_ctrl_bosstext",
        "create obj_st5boss3fried",  "create obj_ctrl_bosstext",  "destroy obj_st5boss3",
        "destroy obj_st5boss3fried", "destroy obj_ctrl_bosstext", "create obj_ctrl_clear",
        "create obj_ctrl_gameover"};
    EXPECT_EQ(Stage5PlayChain(kept), chain) << kept;
    EXPECT_NE(kept.find(" rm_menu\n"), std::string::npos) << kept;
    EXPECT_EQ(harness::FirstDifference(headless.trace, drawn.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage5_play/trace.txt";
    if (std::getenv("STAGE5_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), upToTitle), "");
}

}  // namespace
