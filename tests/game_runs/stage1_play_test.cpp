// Stage 1 played through the real program, headless: a run set up as ship select leaves it, the
// first ship held at its spawn with its shot held down, from the stage's start to the stage-clear
// controller. The trace of the stage's own objects is kept as a fixture; the replay of the same
// input gives the same trace to the byte.
//
// The wipe to the next room advances in its Draw event, which a headless run does not have, so the
// headless run ends on the clear; a drawn run from the stage's last stretch goes on to the next room.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "tests/engine/harness/run_game.h"

namespace {

constexpr long long kSteps = 12360;

std::string Script(const std::string& extra = "") {
    std::string script;
    for (const char* line :
         {"shipselect 1", "lives_stored 99", "bombs_stored 3", "poweruplevel_stored 1", "medallevel_stored 1",
          "score_stored 0", "wasmedalrank_stored 0", "stageselect 0", "threatlevel 1", "QZMode 0",
          "coinrun 0", "rank 0", "creds2 2", "deathcount 0", "deathcount2 0"})
        script += std::string("1 set global.") + line + "\n";
    return script + "1 room rm_stage1\n20 press z\n" + extra;
}

// The rooms, the watches and the comings and goings of the stage's controllers, enemies, bosses
// and the ship's deaths; shots, bullets and effects are left out.
std::string StageObjects(const std::string& trace) {
    std::istringstream in(trace);
    std::string line, kept;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what, step, name;
        words >> what >> step >> name;
        bool keep = what == "room" || what == "end" || what == "watch";
        if (what == "create" || what == "destroy")
            for (const char* prefix : {"obj_ctrl_", "obj_tank", "obj_shigeru", "obj_en1", "obj_otaku",
                                       "obj_dragon", "obj_bigtank", "obj_building", "obj_player_dead"})
                keep = keep || name.rfind(prefix, 0) == 0;
        if (keep) kept += line + "\n";
    }
    return kept;
}

std::string Play() {
    return harness::RunGame(Script(), kSteps);
}

TEST(Stage1Play, HoldingTheShotFromTheSpawnClearsTheStageAndTheReplayIsTheSame) {
    auto first = std::async(std::launch::async, Play);
    auto second = std::async(std::launch::async, Play);
    const std::string trace = first.get();
    const std::string replay = second.get();
    const std::string kept = StageObjects(trace);
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage1_play/trace.txt";
    EXPECT_NE(kept.find(" obj_ctrl_clear "), std::string::npos);
    EXPECT_EQ(trace, replay);
    if (std::getenv("STAGE1_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(kept, harness::ReadWholeFile(fixture));
}

}  // namespace

namespace {

// The stage clock put past the boss at step 5: with no boss form or wreck in the room the end count
// runs out 300 steps later, the clear shows its rows, the held shot leaves it and the wipe, drawn,
// takes the run into stage 2.
TEST(Stage1Play, FromTheClearTheDrawnWipeLeadsIntoStageTwo) {
    harness::RunOptions options;
    options.drawn = true;
    options.steps = 700;
    options.script = Script("5 set obj_ctrl_st1.stage_time 7000\n");
    options.saveFiles = {{"SkywardBarrage/config.ini",
                          "[Video_Display]\r\nwindow_aspect=0\r\nwindow_size=0\r\nwallpaper=0\r\n"}};
    const std::string trace = harness::Run(options).trace;
    const size_t clear = trace.find("create 306 obj_ctrl_clear ");
    const size_t wipe = trace.find(" obj_trans ", clear);
    const size_t next = trace.find(" rm_stage2\n", wipe);
    ASSERT_NE(clear, std::string::npos) << trace;
    ASSERT_NE(wipe, std::string::npos) << trace;
    ASSERT_NE(next, std::string::npos) << trace;
    EXPECT_NE(trace.find("create", next), std::string::npos) << trace;
    EXPECT_NE(trace.find(" obj_ctrl_st2 ", next), std::string::npos) << trace;
}

}  // namespace
