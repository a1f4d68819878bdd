// Every ship past the first played once through the real program, headless: chosen on ship select
// by keys (the progress file of a player who bought them all in the save area), stage 1 from its
// spawn with the shot held, a bomb, FOCUS held for a while, to the stage clear and into stage 2.

#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

struct Ship {
    int number;
    const char* object;
    const char* shot;
    // The shot fired only with FOCUS held.
    const char* focused;
    // A bomb is a ring of four pieces per point of the ship's bomb rating.
    int bomb_pieces;
};

constexpr Ship kShips[] = {
    {2, "obj_axel", "obj_axelshot", "obj_axelshot3", 12},
    {3, "obj_arashi", "obj_raijinstar", "obj_bigstar", 32},
    {4, "obj_karin", "obj_lance", "obj_weaklance", 24},
    {5, "obj_amelia", "obj_ameliashot", "obj_ameliashot2", 16},
};

// Steps into the stage: the bomb, and FOCUS held; the run ends once stage 2 has begun (about 12,700
// steps into stage 1, a little later for the ships that take longer over the boss forms).
constexpr long long kBomb = 300, kFocusFrom = 1000, kFocusTo = 1600, kEnd = 14000;

struct Played {
    harness::RunResult run;
    game_runs::RunScript start;
};

Played Play(const Ship& ship) {
    Played played;
    played.start = game_runs::StartRun({.ship = ship.number, .lives = 99});
    const auto at = [&](long long steps) { return std::to_string(played.start.at(steps)); };
    harness::RunOptions options;
    options.ownProgramFolder = true;
    options.steps = played.start.at(kEnd);
    options.script = played.start.script + at(20) + " press z\n" + at(kBomb) + " press x\n" + at(kBomb + 3) +
                     " release x\n" + at(kFocusFrom) + " press vk_shift\n" + at(kFocusTo) +
                     " release vk_shift\n";
    options.saveFiles = {{game_runs::kUnlockFile, game_runs::EverythingUnlocked()}};
    options.timeLimit = harness::kLongPlayLimit;
    played.run = harness::Run(options);
    return played;
}

// How many trace lines of that kind name the object, within the steps [from, to).
int Count(const std::string& trace, const std::string& kind, const std::string& name, long long from,
          long long to) {
    std::istringstream in(trace);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what, object;
        long long step = -1;
        words >> what >> step >> object;
        if (what == kind && object == name && step >= from && step < to) ++count;
    }
    return count;
}

TEST(EveryShip, EachExtraShipPlaysStageOneWithItsShotsAndBombIntoStageTwo) {
    std::vector<std::future<Played>> runs;
    for (const Ship& ship : kShips) runs.push_back(std::async(std::launch::async, Play, ship));
    for (size_t k = 0; k < runs.size(); ++k) {
        const Ship& ship = kShips[k];
        SCOPED_TRACE(ship.object);
        const Played played = runs[k].get();
        const std::string& trace = played.run.trace;
        const auto at = [&](long long steps) { return played.start.at(steps); };
        EXPECT_EQ(played.run.exitCode, 0) << played.run.output;
        EXPECT_EQ(trace.find("\nerror "), std::string::npos);
        EXPECT_NE(trace.find(" rm_stage2\n"), std::string::npos);
        const long long end = at(kEnd);
        EXPECT_GT(Count(trace, "create", ship.object, 0, end), 0);
        EXPECT_EQ(Count(trace, "create", "obj_makoto", 0, end), 0);
        EXPECT_GT(Count(trace, "create", ship.shot, at(20), at(kFocusFrom)), 0);
        EXPECT_EQ(Count(trace, "create", ship.focused, 0, at(kFocusFrom)), 0);
        EXPECT_GT(Count(trace, "create", ship.focused, at(kFocusFrom), at(kFocusTo) + 1), 0);
        // The bomb goes off on the step of the key.
        EXPECT_EQ(Count(trace, "sound", "snd_player_bomb", at(kBomb), at(kBomb) + 1), 1);
        EXPECT_EQ(Count(trace, "create", "obj_bombcircle", at(kBomb), at(kBomb) + 1), ship.bomb_pieces);
    }
}

}  // namespace
