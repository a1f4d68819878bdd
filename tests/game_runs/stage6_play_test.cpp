// Stage 6 played through the real program from boot: the title's STAGE SELECT, the first ship with
// its shot held down, the little mechas and saucer lines, the mid-boss, the saucers that drift to
// the middle, the boss's two forms with their dialogues, the stage clear and (a stage-select run
// being one stage long) the end of the run back to the title. The trace of the stage's own objects
// is kept as a fixture; the same input played headless and drawn offscreen gives the same trace to
// the byte.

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

// From boot to stage 6 with the first ship, its lives raised so that it lasts. The stage clear comes
// 19,956 steps into the stage and the game over 161 steps later; the shot let go and tapped again
// there returns to the title, whose room begins 20,358 steps into the stage; the run goes on past it.
const game_runs::RunScript kStage6PlayStart = game_runs::StartRun({.stage = 6, .lives = 99});
const long long kStage6PlaySteps = kStage6PlayStart.at(20358) + game_runs::kStepsPastTheRoom;

std::string Stage6PlayScript() {
    return kStage6PlayStart.script + std::to_string(kStage6PlayStart.at(20)) + " press z\n" +
           std::to_string(kStage6PlayStart.at(20256)) + " release z\n" +
           std::to_string(kStage6PlayStart.at(20316)) + " press z\n" +
           std::to_string(kStage6PlayStart.at(20319)) + " release z\n";
}

// The rooms, the comings and goings of the controllers, the enemies, the boss forms with their
// wrecks, the item carriers and the ship's deaths; shots, bullets, coins and effects are left out.
std::string Stage6PlayStageObjects(const std::string& trace) {
    return game_runs::StageLines(
        trace, {"obj_ctrl_", "obj_littlemecha", "obj_popufo", "obj_midufo", "obj_bigufo", "obj_brannic",
                "obj_onishin", "obj_enpowerup", "obj_enbomb", "obj_player_dead"});
}

// The boss chain's comings and goings, the stage clear and the game over, in order.
std::vector<std::string> Stage6PlayChain(const std::string& trace) {
    return game_runs::Comings(
        trace, {"obj_brannic", "obj_onishin", "obj_ctrl_bosstext", "obj_ctrl_clear", "obj_ctrl_gameover"});
}

harness::RunResult Stage6PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage6PlayScript(), kStage6PlaySteps, drawn);
}

TEST(Stage6Play, FromStageSelectTheHeldShotClearsTheStageThroughTheMidBossAndBothFormsHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage6PlayPlay, false);
    auto second = std::async(std::launch::async, Stage6PlayPlay, true);
    const harness::RunResult run = first.get();
    const harness::RunResult shown = second.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(game_runs::LinesStartingWith(run.trace, "error ").empty());
    const std::string upToTitle = game_runs::UpToRoom(run.trace, "rm_stage6", "rm_menu");
    ASSERT_NE(upToTitle, "") << "no title within " << game_runs::kStepsPastTheRoom << " steps of step "
                             << kStage6PlayStart.at(20358);
    const std::string kept = Stage6PlayStageObjects(upToTitle);

    // The rooms before the title's, which ends the kept trace.
    std::vector<std::string> rooms = game_runs::LinesStartingWith(upToTitle, "room ");
    rooms.pop_back();
    const std::vector<std::string> expected = {
        "room 0 rm_init", "room 0 rm_menu", "room 161 rm_shipselect",
        "room " + std::to_string(kStage6PlayStart.begins) + " rm_stage6"};
    EXPECT_EQ(rooms, expected);
    // The mid-boss is shot down and its wreck falls away; the boss comes after the warning, its
    // first form is shot down into the second under the dialogue, the second into the last page;
    // then come the stage clear and the end of the one-stage run.
    const std::vector<std::string> chain = {
        "create obj_brannic",        "create obj_brannicfried",   "destroy obj_brannic",
        "destroy obj_brannicfried",  "create obj_ctrl_bosstext",  "destroy obj_ctrl_bosstext",
        "create obj_onishin",        "create obj_onishinfried",   "create obj_onishin2",
        "create obj_ctrl_bosstext",  "destroy obj_onishin",       "destroy obj_onishinfried",
        "destroy obj_ctrl_bosstext", "create obj_onishin2fried",  "create obj_ctrl_bosstext",
        "destroy obj_onishin2",      "destroy obj_onishin2fried", "destroy obj_ctrl_bosstext",
        "create obj_ctrl_clear",     "create obj_ctrl_gameover"};
    EXPECT_EQ(Stage6PlayChain(upToTitle), chain) << kept;
    EXPECT_EQ(harness::FirstDifference(run.trace, shown.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage6_play/trace.txt";
    if (std::getenv("STAGE6_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), upToTitle), "");
}

}  // namespace
