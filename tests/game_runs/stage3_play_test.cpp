// Stage 3 played through the real program from boot: the title's stage select, the first ship held
// at its spawn with its shot held down, through the sea's enemies and every form of its boss to the
// stage-clear controller. A run begun at the stage select is a run of one stage: the clear ends it
// (no initials for such a run), SHOT takes it back to the title. The trace of the stage's own
// objects is kept as a fixture; the same input played headless and drawn offscreen gives the same
// trace to the byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// The stage clear comes 18,761 steps into the stage and the run's end 161 steps later; the shot is
// let go, then SHOT goes back to the title, whose room begins 19,006 steps into the stage; the run
// goes on past it.
const game_runs::RunScript kStage3PlayStart = game_runs::StartRun({.stage = 3, .lives = 99});
const long long kStage3PlaySteps = kStage3PlayStart.at(19006) + game_runs::kStepsPastTheRoom;

std::string Stage3PlayScript() {
    std::string script = kStage3PlayStart.script + std::to_string(kStage3PlayStart.at(20)) + " press z\n";
    script += std::to_string(kStage3PlayStart.at(18944)) + " release z\n";
    game_runs::Taps({"z"}, int(kStage3PlayStart.at(18964)), &script);
    return script;
}

// The rooms, the watches and the comings and goings of the stage's controllers, enemies, ground
// objects, boss forms, wrecks, cloud layer and the ship's deaths; shots, bullets, coins and effects
// are left out.
std::string StageObjects(const std::string& trace) {
    return game_runs::StageLines(
        trace, {"obj_ctrl_", "obj_hovertank", "obj_flytank", "obj_hoverturret", "obj_turret", "obj_sailor",
                "obj_box1", "obj_tank2", "obj_bigtank2", "obj_battleship", "obj_notthebees", "obj_yamada",
                "obj_batfried", "obj_beefried", "obj_yamfried", "obj_draw_cloud", "obj_player_dead"});
}

harness::RunResult Stage3PlayPlay(bool drawn) {
    return game_runs::PlaySmall(Stage3PlayScript(), kStage3PlaySteps, drawn);
}

TEST(Stage3Play, HoldingTheShotFromTheSpawnClearsTheStageThroughEveryBossFormHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Stage3PlayPlay, false);
    auto second = std::async(std::launch::async, Stage3PlayPlay, true);
    const harness::RunResult headless = first.get();
    const harness::RunResult drawn = second.get();
    EXPECT_EQ(headless.exitCode, 0);
    EXPECT_EQ(drawn.exitCode, 0);
    EXPECT_EQ(headless.trace.find("\nerror "), std::string::npos);
    const std::string upToTitle = game_runs::UpToRoom(headless.trace, "rm_stage3", "rm_menu");
    ASSERT_NE(upToTitle, "") << "no title within " << game_runs::kStepsPastTheRoom << " steps of step "
                             << kStage3PlayStart.at(19006);
    const std::string kept = StageObjects(upToTitle);
    // Every form in turn, each ending in its wreck; then the clear, the run's end and the title.
    size_t at = 0;
    for (const char* mark : {" rm_stage3\n", "create", " obj_battleship ", " obj_batfried ",
                             " obj_notthebees ", " obj_beefried ", " obj_yamada ", " obj_yamfried ",
                             " obj_ctrl_clear ", " obj_ctrl_gameover ", " rm_menu\n"}) {
        const size_t found = kept.find(mark, at);
        ASSERT_NE(found, std::string::npos) << mark << "\n" << kept;
        at = found + 1;
    }
    EXPECT_EQ(harness::FirstDifference(headless.trace, drawn.trace), "");
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage3_play/trace.txt";
    if (std::getenv("STAGE3_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), upToTitle), "");
}

}  // namespace
