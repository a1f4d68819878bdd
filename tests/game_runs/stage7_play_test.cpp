// The final stage played through the real program from boot: the title's STAGE SELECT with the
// final stage unlocked in the progress file, the first ship in expert mode held at its spawn with
// its shot held down, the item carriers, the final boss's three forms with their dialogues and the
// warp tunnel, the stage clear, and (a stage-select run being one stage long) the completed game's
// end back to the title. The trace of the stage's own objects is kept as a fixture; the same input
// played headless and drawn offscreen gives the same trace to the byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// From boot to the final stage with the first ship in expert mode, its lives raised so that it
// lasts. The first form comes 400 steps into the stage; the stage clear comes 14,175 steps in and
// the completed game's screen 161 steps later; the shot let go and tapped again there returns to
// the title, whose room begins 14,502 steps into the stage; the run goes on past it.
const game_runs::RunScript kStage7PlayStart =
    game_runs::StartRun({.ship = 1, .expert = true, .stage = 7, .lives = 99});
const long long kStage7PlaySteps = kStage7PlayStart.at(14502) + game_runs::kStepsPastTheRoom;

// The dialogue after each form: its page, read the step after the form ends.
const long long kPages[] = {kStage7PlayStart.at(3327), kStage7PlayStart.at(8072), kStage7PlayStart.at(13876)};

std::string Stage7PlayScript() {
    std::string script = kStage7PlayStart.script + std::to_string(kStage7PlayStart.at(20)) + " press z\n";
    for (const long long step : kPages) script += std::to_string(step) + " watch obj_ctrl_bosstext.phase\n";
    return script + std::to_string(kStage7PlayStart.at(14400)) + " release z\n" +
           std::to_string(kStage7PlayStart.at(14460)) + " press z\n" +
           std::to_string(kStage7PlayStart.at(14463)) + " release z\n";
}

// The progress file of a player who has the final stage in the stage list.
std::string FinalStageUnlocked() {
    const std::string key = "Pf3JwZ8nKa5QrTy0BvEc2LhXs7D";
    std::string file =
        game_runs::Encipher("Skyward Barrage unlock progress written by the game v1.", key) + "\r\n";
    // coins, medals, the four ships with the shopkeeper between, the last stage; the rest 0.
    const int values[28] = {0, 0, 1, 1, 1, 0, 1, 1};
    for (const int value : values) file += game_runs::Encipher(std::to_string(value), key) + "\r\n";
    return file;
}

harness::RunResult Stage7PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage7PlayScript(), kStage7PlaySteps, drawn,
                                {{game_runs::kUnlockFile, FinalStageUnlocked()}});
}

TEST(Stage7Play, FromStageSelectTheHeldShotBeatsTheThreeFormsAndEndsTheGameHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage7PlayPlay, false);
    auto second = std::async(std::launch::async, Stage7PlayPlay, true);
    const harness::RunResult run = first.get();
    const harness::RunResult shown = second.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_EQ(run.trace.find("\nerror "), std::string::npos) << run.trace;
    const std::string upToTitle = game_runs::UpToRoom(run.trace, "rm_stage7", "rm_menu");
    ASSERT_NE(upToTitle, "") << "no title within " << game_runs::kStepsPastTheRoom << " steps of step "
                             << kStage7PlayStart.at(14502);
    const std::string kept = game_runs::StageLines(
        upToTitle,
        {"obj_ctrl_", "obj_rakuga", "obj_warp_", "obj_enpowerup", "obj_enbomb", "obj_player_dead"});

    // The rooms before the title's, which ends the kept trace.
    std::vector<std::string> rooms = game_runs::LinesStartingWith(upToTitle, "room ");
    rooms.pop_back();
    const std::vector<std::string> expected = {
        "room 0 rm_init", "room 0 rm_menu", "room 161 rm_shipselect",
        "room " + std::to_string(kStage7PlayStart.begins) + " rm_stage7"};
    EXPECT_EQ(rooms, expected);
    // Each form is shot down: the first leaves its wreck and the second, the second the last, which
    // opens the warp when its dialogue lets it go; then the clear, the completed game and the title.
    const std::vector<std::string> chain = {
        "create obj_rakuga",       "create obj_rakuga2",      "create obj_rakugafried",
        "destroy obj_rakuga",      "destroy obj_rakugafried", "create obj_rakugafinal",
        "destroy obj_rakuga2",     "create obj_warp_gen",     "create obj_warp_bkg",
        "destroy obj_rakugafinal", "create obj_ctrl_clear",   "create obj_ctrl_gameover",
        "destroy obj_warp_bkg",    "destroy obj_warp_gen"};
    EXPECT_EQ(game_runs::Comings(upToTitle, {"obj_rakuga", "obj_warp_gen", "obj_warp_bkg", "obj_ctrl_clear",
                                             "obj_ctrl_gameover"}),
              chain)
        << kept;
    for (const std::string page : {"3", "4", "5"})
        EXPECT_NE(kept.find(" obj_ctrl_bosstext.phase " + page + "\n"), std::string::npos) << page << "\n"
                                                                                           << kept;
    EXPECT_EQ(harness::FirstDifference(run.trace, shown.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage7_play/trace.txt";
    if (std::getenv("STAGE7_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), upToTitle), "");
}

}  // namespace
