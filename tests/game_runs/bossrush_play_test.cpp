// The two boss rushes played through the real program from the title: the progress file that has
// them bought placed before the run, BOSS RUSH or EX BOSS RUSH chosen with keys, the first ship
// held at its spawn with its shot held down (its lives raised so that it lasts), every boss chain
// to the one stage clear, the initials filed in the rush's score table, and back to the title. The
// trace of the rush's own objects is kept as a fixture; the same input played headless and drawn
// offscreen gives the same trace to the byte.
//
// Where the rush ends depends on how long each chain takes: the kept trace holds the step of the
// game-over screen (a first headless run with the shot held finds it when the trace is written
// anew); the runs compared then add the initials entry after it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"
#include "tests/game_runs/stage_play.h"

namespace {

struct Rush {
    int mode;  // 1: BOSS RUSH, 2: EX BOSS RUSH
    const char* room;
    const char* controller;
    std::vector<std::string> first_forms;
    const char* fixture;
    const char* write_env;
    long long limit;  // the step by which the first run must have reached the game-over screen
};

const Rush kBossRush = {
    1,
    "rm_bossrush",
    "obj_ctrl_bossrush",
    {"obj_tankboss", "obj_genbu", "obj_battleship", "obj_musashi1", "obj_st5boss1", "obj_onishin"},
    "/bossrush_play/trace.txt",
    "BOSSRUSH_PLAY_WRITE",
    80000};
const Rush kExBossRush = {2,
                          "rm_bossrushEX",
                          "obj_ctrl_bossrushEX",
                          {"obj_tankboss", "obj_genbu", "obj_battleship", "obj_musashi1", "obj_st5boss1",
                           "obj_onishin", "obj_rakuga"},
                          "/bossrushEX_play/trace.txt",
                          "BOSSRUSHEX_PLAY_WRITE",
                          100000};

std::vector<std::pair<std::string, std::string>> Saves() {
    return {{game_runs::kUnlockFile, game_runs::EverythingUnlocked()},
            {game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
}

struct Event {
    std::string what, name;
    long long step = 0;
};

std::vector<Event> Events(const std::string& trace) {
    std::vector<Event> events;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Event e;
        words >> e.what >> e.step >> e.name;
        events.push_back(e);
    }
    return events;
}

long long CreatedAt(const std::string& trace, const std::string& object) {
    for (const Event& e : Events(trace))
        if (e.what == "create" && e.name == object) return e.step;
    return -1;
}

// The bosses' first forms as they come, the stage clears and the game-over screens, in order.
std::vector<std::string> Chain(const std::string& trace, const Rush& rush) {
    std::vector<std::string> made;
    for (const Event& e : Events(trace)) {
        if (e.what != "create") continue;
        bool keep = e.name == "obj_ctrl_clear" || e.name == "obj_ctrl_gameover";
        for (const std::string& form : rush.first_forms) keep = keep || e.name == form;
        if (keep) made.push_back(e.name);
    }
    return made;
}

// Every dialogue box a form leaves is removed in the rush's next step.
std::vector<std::string> LingeringDialogues(const std::string& trace) {
    std::vector<std::string> faults;
    long long open = -1;
    for (const Event& e : Events(trace)) {
        if (e.name != "obj_ctrl_bosstext") continue;
        if (e.what == "create") open = e.step;
        if (e.what == "destroy" && e.step != open + 1)
            faults.push_back("made " + std::to_string(open) + ", gone " + std::to_string(e.step));
    }
    return faults;
}

// The step of the game-over screen: the kept trace's, or a first headless run's when the trace is
// written anew or has none. A kept step that is no longer the game's still fails the comparison
// with the kept trace below, at the first step that differs.
long long GameOverStep(const Rush& rush, const std::string& held) {
    const std::string fixture = std::string(TEST_FIXTURES_DIR) + rush.fixture;
    if (std::getenv(rush.write_env) == nullptr && std::filesystem::exists(fixture)) {
        const long long kept = CreatedAt(harness::ReadWholeFile(fixture), "obj_ctrl_gameover");
        if (kept > 0) return kept;
    }
    const harness::RunResult first = game_runs::PlaySmall(held, rush.limit, false, Saves());
    const long long gameover = CreatedAt(first.trace, "obj_ctrl_gameover");
    EXPECT_GT(gameover, 0) << game_runs::StageLines(first.trace, {"obj_ctrl_"}, rush.room);
    return gameover;
}

void PlayRush(const Rush& rush) {
    const game_runs::RunScript start = game_runs::StartRun({.rush = rush.mode, .lives = 999});
    const std::string held = start.script + std::to_string(start.at(20)) + " press z\n";
    const long long gameover = GameOverStep(rush, held);
    ASSERT_GT(gameover, 0);

    // SHOT let go on the game-over screen, then three taps that confirm the three initials; the
    // title's room follows the wipe.
    std::string script = held + std::to_string(gameover + 1) + " release z\n";
    for (const long long tap : {gameover + 40, gameover + 70, gameover + 100})
        script += std::to_string(tap) + " press z\n" + std::to_string(tap + 3) + " release z\n";
    const long long steps = gameover + 400;
    auto headless =
        std::async(std::launch::async, [&] { return game_runs::PlaySmall(script, steps, false, Saves()); });
    auto drawn =
        std::async(std::launch::async, [&] { return game_runs::PlaySmall(script, steps, true, Saves()); });
    const harness::RunResult run = headless.get();
    const harness::RunResult shown = drawn.get();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    const std::string kept = game_runs::StageLines(
        run.trace, {"obj_ctrl_", "obj_enpowerup", "obj_enbomb", "obj_player_dead", "obj_tankboss",
                    "obj_tankjet", "obj_shigeru", "obj_genbu", "obj_battleship", "obj_notthebees",
                    "obj_yamada", "obj_musashi", "obj_st5boss", "obj_onishin", "obj_rakuga"});
    EXPECT_EQ(kept.find("error "), std::string::npos) << kept;

    std::vector<std::string> rooms;
    for (const Event& e : Events(run.trace))
        if (e.what == "room") rooms.push_back(e.name);
    const std::vector<std::string> expected = {"rm_init", "rm_menu", "rm_shipselect", rush.room, "rm_menu"};
    EXPECT_EQ(rooms, expected);
    EXPECT_EQ(CreatedAt(run.trace, rush.controller), start.begins);
    std::vector<std::string> chain = rush.first_forms;
    chain.push_back("obj_ctrl_clear");
    chain.push_back("obj_ctrl_gameover");
    EXPECT_EQ(Chain(run.trace, rush), chain) << kept;
    EXPECT_EQ(LingeringDialogues(run.trace), std::vector<std::string>{});
    // The rush's score went into its table: the score file was written anew.
    std::string scores;
    for (const auto& [path, bytes] : run.savedFiles)
        if (path == game_runs::kHiscoreFile) scores = bytes;
    EXPECT_FALSE(scores.empty());
    EXPECT_NE(scores, game_runs::ModestHiscores());

    EXPECT_EQ(harness::FirstDifference(run.trace, shown.trace), "");
    const std::filesystem::path fixture = std::string(TEST_FIXTURES_DIR) + rush.fixture;
    if (std::getenv(rush.write_env) != nullptr) {
        std::filesystem::create_directories(fixture.parent_path());
        std::ofstream(fixture, std::ios::binary) << kept;
    }
    EXPECT_EQ(harness::FirstDifferingState(kept, harness::ReadWholeFile(fixture), run.trace), "");
}

TEST(BossRushPlay, FromTheTitleTheHeldShotClearsTheBossRushHeadlessAsDrawn) {
    PlayRush(kBossRush);
}

TEST(BossRushPlay, FromTheTitleTheHeldShotClearsTheExBossRushHeadlessAsDrawn) {
    PlayRush(kExBossRush);
}

}  // namespace
