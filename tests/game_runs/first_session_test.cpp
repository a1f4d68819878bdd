// A new player's first session through the real program, by key input alone: the title, START, the
// first ship, the standard mode and the tutorial (the default answer), played page by page to its
// end; then stage 1 with the shot held, a bomb, standing still until the lives are gone, the
// continue screen refused, the initials taken and back to the title. Played headless and drawn
// offscreen, the two traces are the same to the byte.

#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

// The steps the game's own timing gives this input: stage 1 begins after the tutorial's wipe, and
// the continue screen opens once the third life is gone.
constexpr long long kStage1 = 2962;
constexpr long long kContinue = kStage1 + 1506;

// The tutorial's input, from boot to its wipe into stage 1, without the script's own watches and
// end.
std::string TutorialInput() {
    std::istringstream in(
        harness::ReadWholeFile(std::string(TEST_FIXTURES_DIR) + "/tutorial_play/tutorial.play"));
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find(" watch ") == std::string::npos && line.find(" end") == std::string::npos)
            kept += line + "\n";
    return kept;
}

std::string Script() {
    std::string script = TutorialInput();
    const auto at = [](long long step) { return std::to_string(step); };
    script += at(kStage1 + 14) + " press z\n" + at(kStage1 + 244) + " press x\n" + at(kStage1 + 247) +
              " release x\n";
    script += at(kContinue - 20) + " release z\n";
    // "No" on the continue screen; then B, A, A as the initials.
    for (const auto& [after, key] :
         {std::pair{27, "vk_down"}, {37, "z"}, {87, "vk_down"}, {107, "z"}, {137, "z"}, {167, "z"}})
        script += at(kContinue + after) + " press " + key + "\n" + at(kContinue + after + 3) + " release " +
                  key + "\n";
    for (const char* watched : {"global.lives", "global.bombs", "global.myscore", "global.medaltotal"})
        script += at(kStage1 + 1) + " watch " + watched + "\n";
    for (const char* watched : {"global.myscore", "global.hiscore[1,0]", "global.hiscore[1,3]"})
        script += at(kContinue + 200) + " watch " + watched + "\n";
    return script + at(kContinue + 230) + " end\n";
}

harness::RunResult FirstSessionPlay(bool drawn) {
    harness::RunOptions options;
    options.script = Script();
    options.drawn = drawn;
    options.ownProgramFolder = true;
    options.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()},
                         {game_runs::kConfigFile, game_runs::kSmallWindow}};
    options.timeLimit = harness::kLongPlayLimit;
    return harness::Run(options);
}

// The step of the first trace line of that kind naming the object, from the given step on, or -1.
long long FirstStep(const std::string& trace, const std::string& kind, const std::string& object,
                    long long from = 0) {
    for (const std::string& line : game_runs::LinesStartingWith(trace, kind.c_str())) {
        std::istringstream words(line);
        std::string what, name;
        long long step = -1;
        words >> what >> step >> name;
        if (name == object && step >= from) return step;
    }
    return -1;
}

std::string Watched(const std::string& trace, long long step, const std::string& what) {
    const std::string head = "watch " + std::to_string(step) + " " + what + " ";
    for (const std::string& line : game_runs::LinesStartingWith(trace, head.c_str()))
        return line.substr(head.size());
    return "(none)";
}

TEST(FirstSession, FromTheTitleThroughTheTutorialAndStageOneToTheInitialsAndBackHeadlessAsDrawn) {
    auto headless = std::async(std::launch::async, FirstSessionPlay, false);
    auto drawn = std::async(std::launch::async, FirstSessionPlay, true);
    const harness::RunResult run = headless.get();
    const harness::RunResult shown = drawn.get();
    const std::string& trace = run.trace;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(game_runs::LinesStartingWith(trace, "error ").empty()) << trace;

    const std::vector<std::string> rooms = game_runs::LinesStartingWith(trace, "room ");
    const std::vector<std::string> expected = {"room 0 rm_init",
                                               "room 0 rm_menu",
                                               "room 151 rm_shipselect",
                                               "room 396 rm_tutorial",
                                               "room " + std::to_string(kStage1) + " rm_stage1",
                                               "room " + std::to_string(kContinue + 210) + " rm_menu"};
    EXPECT_EQ(rooms, expected);

    // The tutorial's text box opens two seconds into its room and is gone before its wipe.
    EXPECT_EQ(FirstStep(trace, "create", "obj_textbox"), 396 + 120);
    const long long closed = FirstStep(trace, "destroy", "obj_textbox");
    EXPECT_GT(closed, 396 + 120);
    EXPECT_LT(closed, kStage1);
    // The run the tutorial leaves: three lives, the starting bombs, no score.
    EXPECT_EQ(Watched(trace, kStage1 + 1, "global.lives"), "3");
    EXPECT_EQ(Watched(trace, kStage1 + 1, "global.bombs"), "2");
    EXPECT_EQ(Watched(trace, kStage1 + 1, "global.myscore"), "0");

    // The tutorial's bomb drill.
    EXPECT_GT(FirstStep(trace, "create", "obj_bombcircle"), 396);
    // In the stage: the bomb, the deaths, the continue screen, the game over.
    EXPECT_EQ(FirstStep(trace, "create", "obj_bombcircle", kStage1), kStage1 + 244);
    EXPECT_GT(FirstStep(trace, "create", "obj_player_dead", kStage1), kStage1 + 244);
    EXPECT_EQ(FirstStep(trace, "create", "obj_ctrl_continue"), kContinue);
    EXPECT_GT(FirstStep(trace, "create", "obj_ctrl_gameover"), kContinue);
    EXPECT_EQ(Watched(trace, kContinue + 200, "global.hiscore[1,0]"), "\"BAA\"");
    EXPECT_EQ(Watched(trace, kContinue + 200, "global.hiscore[1,3]"),
              Watched(trace, kContinue + 200, "global.myscore"));

    EXPECT_EQ(harness::FirstDifference(trace, shown.trace), "");
}

}  // namespace
