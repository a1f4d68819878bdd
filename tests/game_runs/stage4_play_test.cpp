// Stage 4 played through the real program from boot: the title's STAGE SELECT, the first ship held
// at its spawn with its shot held down, the saucer squadrons, the scenery saucer and the boss's three
// forms with their dialogues, the stage clear, and (a stage-select run being one stage long) the end
// of the run back to the title. The trace of the stage's own objects is kept as a fixture; the same
// input played headless and drawn offscreen gives the same trace to the byte.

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

// From boot to stage 4 with the first ship, its lives raised so that it lasts. The stage clear comes
// 15,900 steps into the stage and the game over 161 steps later; the shot let go and tapped again
// there returns to the title, whose room begins 16,302 steps into the stage; the run goes on past it.
const game_runs::RunScript kStage4PlayStart = game_runs::StartRun({.stage = 4, .lives = 99});
const long long kStage4PlaySteps = kStage4PlayStart.at(16302) + game_runs::kStepsPastTheRoom;

std::string Stage4PlayScript() {
    return kStage4PlayStart.script + std::to_string(kStage4PlayStart.at(20)) + " press z\n" +
           std::to_string(kStage4PlayStart.at(16200)) + " release z\n" +
           std::to_string(kStage4PlayStart.at(16260)) + " press z\n" +
           std::to_string(kStage4PlayStart.at(16263)) + " release z\n";
}

// The rooms, the comings and goings of the controllers, the enemies, the boss forms with their
// wrecks, the item carriers and the ship's deaths; shots, bullets, coins and effects are left out.
std::string Stage4PlayStageObjects(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, kept;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, step, name;
        words >> what >> step >> name;
        bool keep = what == "room" || what == "end";
        if (what == "create" || what == "destroy")
            for (const char* prefix :
                 {"obj_ctrl_", "obj_popufo", "obj_midufo", "obj_bigufo", "obj_ufofake", "obj_musashi",
                  "obj_bossufofried", "obj_bfo2", "obj_enpowerup", "obj_enbomb", "obj_player_dead"})
                keep = keep || (name.rfind(prefix, 0) == 0 && name != "obj_popufofried");
        if (what == "digest") kept += harness::KeptDigest(line) + "\n";
        if (keep) kept += line + "\n";
    }
    return kept;
}

// The boss chain's comings and goings, the stage clear and the game over, in order.
std::vector<std::string> Stage4Chain(const std::string& trace) {
    return game_runs::Comings(
        trace, {"obj_musashi", "obj_bossufofried", "obj_bfo2", "obj_ctrl_clear", "obj_ctrl_gameover"});
}

harness::RunResult Stage4PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage4PlayScript(), kStage4PlaySteps, drawn);
}

TEST(Stage4Play, FromStageSelectTheHeldShotClearsTheStageThroughTheBossFormsHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage4PlayPlay, false);
    auto second = std::async(std::launch::async, Stage4PlayPlay, true);
    const harness::RunResult run = first.get();
    const harness::RunResult shown = second.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(game_runs::LinesStartingWith(run.trace, "error ").empty()) << run.trace;
    const std::string upToTitle = game_runs::UpToRoom(run.trace, "rm_stage4", "rm_menu");
    ASSERT_NE(upToTitle, "") << "no title within " << game_runs::kStepsPastTheRoom << " steps of step "
                             << kStage4PlayStart.at(16302);
    const std::string kept = Stage4PlayStageObjects(upToTitle);

    // The rooms before the title's, which ends the kept trace.
    std::vector<std::string> rooms = game_runs::LinesStartingWith(upToTitle, "room ");
    rooms.pop_back();
    const std::vector<std::string> expected = {
        "room 0 rm_init", "room 0 rm_menu", "room 161 rm_shipselect",
        "room " + std::to_string(kStage4PlayStart.begins) + " rm_stage4"};
    EXPECT_EQ(rooms, expected);
    // Each form is shot down and hands over to the next beside its wrecks, each wreck blinks out,
    // then come the stage clear and the end of the one-stage run.
    const std::vector<std::string> chain = {
        "create obj_musashi1",      "create obj_bossufofried",  "create obj_musashi2",
        "destroy obj_musashi1",     "create obj_musashi2body",  "destroy obj_bossufofried",
        "create obj_bfo2topfried",  "create obj_musashi3",      "create obj_bfo2bottomfried",
        "destroy obj_musashi2",     "destroy obj_musashi2body", "destroy obj_bfo2bottomfried",
        "destroy obj_bfo2topfried", "create obj_musashifried",  "destroy obj_musashi3",
        "destroy obj_musashifried", "create obj_ctrl_clear",    "create obj_ctrl_gameover"};
    EXPECT_EQ(Stage4Chain(upToTitle), chain) << kept;
    EXPECT_EQ(harness::FirstDifference(run.trace, shown.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage4_play/trace.txt";
    if (std::getenv("STAGE4_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), upToTitle), "");
}

}  // namespace
