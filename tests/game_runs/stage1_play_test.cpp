// Stage 1 played through the real program from boot through the menus, the first ship held at its
// spawn with its shot held down, from the stage's start through the stage-clear controller into
// stage 2. The trace of the stage's own objects is kept as a fixture; the same input played headless
// and drawn offscreen gives the same trace to the byte.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

// From boot with the first ship, its lives raised so that it lasts; stage 2 begins 12,538 steps
// into stage 1, and one more.
const game_runs::RunScript kStart = game_runs::StartRun({.lives = 99});
const long long kSteps = kStart.at(12539);

std::string Script() {
    return kStart.script + std::to_string(kStart.at(20)) + " press z\n";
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

std::string Play(bool drawn) {
    harness::RunOptions options;
    options.drawn = drawn;
    options.ownProgramFolder = true;
    options.steps = kSteps;
    options.script = Script();
    // A small window: the drawn run stays quick.
    options.saveFiles = {{"SkywardBarrage/config.ini",
                          "[Video_Display]\r\nwindow_aspect=0\r\nwindow_size=0\r\nwallpaper=0\r\n"}};
    return harness::Run(options).trace;
}

TEST(Stage1Play, HoldingTheShotFromTheSpawnClearsTheStageEntersTheNextHeadlessAsDrawn) {
    auto first = std::async(std::launch::async, Play, false);
    auto second = std::async(std::launch::async, Play, true);
    const std::string trace = first.get();
    const std::string drawn = second.get();
    const std::string kept = StageObjects(trace);
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + "/stage1_play/trace.txt";
    const size_t clear = kept.find(" obj_ctrl_clear ");
    ASSERT_NE(clear, std::string::npos) << kept;
    EXPECT_NE(kept.find(" rm_stage2\n", clear), std::string::npos) << kept;
    EXPECT_EQ(trace, drawn);
    if (std::getenv("STAGE1_PLAY_WRITE") != nullptr) std::ofstream(fixture, std::ios::binary) << kept;
    EXPECT_EQ(kept, harness::ReadWholeFile(fixture));
}

}  // namespace
