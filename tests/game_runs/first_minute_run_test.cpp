// A player's first minute, as a player meets it: the program starts with an empty save area and
// its own default settings (the full-size window, the wallpaper), and the keys alone take it from
// the title through START, the first ship, the standard mode and "no" to the tutorial into stage 1,
// with the shot held, a bomb and standing still until the first death and past the respawn.
// Headless and drawn offscreen it plays to its end, and the two traces are the same to the byte.
// Drawn with the GL driver's shader cache off, the driver compiles no program variant after the
// first frame: the device drew every one play needs before it.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/stage_play.h"

namespace {

harness::RunResult FirstMinute(bool drawn) {
    harness::RunOptions options;
    options.script =
        harness::ReadWholeFile(std::string(TEST_FIXTURES_DIR) + "/first_minute/first_minute.play");
    options.drawn = drawn;
    // The watch library cannot be preloaded before the sanitizer's runtime.
    if (drawn && !test_paths::kAddressSanitizer)
        options.environment = {std::string("LD_PRELOAD=") + SHADER_WATCH_PATH,
                               "MESA_SHADER_CACHE_DISABLE=true"};
    options.ownProgramFolder = true;
    options.timeLimit = harness::kLongPlayLimit;
    return harness::Run(options);
}

TEST(FirstMinute, FromAnEmptySaveAreaTheKeysAloneReachStageOneAndItsFirstDeathHeadlessAsDrawn) {
    auto headless = std::async(std::launch::async, FirstMinute, false);
    auto drawn = std::async(std::launch::async, FirstMinute, true);
    const harness::RunResult run = headless.get();
    const harness::RunResult shown = drawn.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(game_runs::LinesStartingWith(run.trace, "error ").empty()) << run.trace;
    const std::vector<std::string> expected = {"room 0 rm_init", "room 0 rm_menu", "room 151 rm_shipselect",
                                               "room 406 rm_stage1"};
    EXPECT_EQ(game_runs::LinesStartingWith(run.trace, "room "), expected);
    // The bomb, then standing still: two lives go, and the ship is back after each.
    EXPECT_FALSE(game_runs::LinesStartingWith(run.trace, "create 650 obj_bombcircle").empty());
    EXPECT_NE(run.trace.find(" obj_player_dead "), std::string::npos);
    EXPECT_NE(run.trace.find("watch 1600 global.lives 1\n"), std::string::npos);
    EXPECT_NE(run.trace.find("end 1600\n"), std::string::npos);
    EXPECT_EQ(harness::FirstDifference(run.trace, shown.trace), "");
    EXPECT_EQ(shown.output.find("shader watch: compiled after the first frame"), std::string::npos)
        << shown.output;
}

}  // namespace
