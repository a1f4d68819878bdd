#pragma once
// A lost run played through the real program from boot, headless: the last life goes in stage 1,
// the continue screen is refused, the game over takes the initials and saves. The script, the
// values its trace watches, and the check that a later start reads every copy's entry and coins.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace game_runs {

// From boot with the first ship and no tutorial: the shot held from the ship's spawn, one bomb,
// then the ship stands still until its three lives are gone. The continue screen is refused, which
// costs nothing; the initials are taken into a hiscore table of small scores that the run's score
// enters at the top.
inline const RunScript kLostRunStart = StartRun({});
// The continue screen opens on this step of the stage (found from the run).
inline constexpr long long kContinueOpens = 1506;

// The initials are BAA, or the first letter one further for each of two extra steps down; a third
// makes them DBA.
inline std::string LostRunScript(int extraDowns = 0) {
    const RunScript& start = kLostRunStart;
    std::string script = start.script;
    const auto step = [&start](long long n) { return std::to_string(start.at(n)); };
    script += step(14) + " press z\n" + step(244) + " press x\n" + step(247) + " release x\n";
    script += step(kContinueOpens - 20) + " release z\n";
    // The continue screen: down to "no", SHOT. Then the initials: down makes the first letter B (the
    // letter waits 8 steps before it moves again), and SHOT three times takes B, A, A.
    std::vector<std::pair<int, const char*>> taps = {{27, "vk_down"}, {37, "z"}, {87, "vk_down"}};
    for (int down = 1; down <= extraDowns && down <= 2; ++down) taps.emplace_back(87 + 9 * down, "vk_down");
    // A third moves the second letter to B, once the first is taken (its wait is 20 steps).
    if (extraDowns > 2) taps.emplace_back(128, "vk_down");
    taps.insert(taps.end(), {{107, "z"}, {137, "z"}, {167, "z"}});
    for (const auto& [after, key] : taps)
        script += step(kContinueOpens + after) + " press " + key + "\n" + step(kContinueOpens + after + 3) +
                  " release " + key + "\n";
    const std::string seen = step(kContinueOpens + 207);
    return script + step(kContinueOpens + 1) + " watch global.coinrun\n" + step(kContinueOpens + 1) +
           " watch global.myscore\n" + seen + " watch obj_ctrl_gameover.mode\n" + seen +
           " watch global.coinrun\n" + seen + " watch global.hiscore[1,0]\n" + seen +
           " watch global.hiscore[1,3]\n";
}

// The value a watch line of the step gives, or "(none)".
inline std::string LostRunWatched(const std::string& trace, int step, const std::string& what) {
    const std::string head = "watch " + std::to_string(step) + " " + what + " ";
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return "(none)";
}

// The coins a copy's lost run earned: from what it found at its start to what it held before its
// continue question (the script watches global.coins on step 1 and on that step).
inline void AddCoinsEarned(const harness::RunResult& run, int* coins) {
    const std::string found = LostRunWatched(run.trace, 1, "global.coins"),
                      earned = LostRunWatched(run.trace, int(kLostRunStart.at(kContinueOpens + 1)),
                                              "global.coins");
    ASSERT_NE(found, "(none)") << run.trace;
    ASSERT_NE(earned, "(none)") << run.trace;
    EXPECT_GT(std::stoi(earned), std::stoi(found)) << "the lost run earns coins";
    *coins += std::stoi(earned) - std::stoi(found);
}

// A start on the save files the copies left reads every copy's entry at the top of the table, in
// any order, and the coins all of them earned.
// The save area may be elsewhere (the runs' dataHome).
inline void ExpectEntriesAndTheirCoins(const harness::RunResult& files, std::vector<std::string> initials,
                                       int coins, const std::string& dataHome = "saves") {
    harness::RunOptions next;
    next.dataHome = dataHome;
    next.saveFiles = files.savedFiles;
    next.programFiles = files.programFiles;
    next.ownProgramFolder = true;
    next.steps = 5;
    for (size_t row = 1; row <= initials.size(); ++row)
        next.script += "5 watch global.hiscore[" + std::to_string(row) + ",0]\n";
    next.script += "5 watch global.coins\n";
    const std::string again = harness::Run(next).trace;
    std::vector<std::string> top;
    for (size_t row = 1; row <= initials.size(); ++row) {
        const std::string entry = LostRunWatched(again, 5, "global.hiscore[" + std::to_string(row) + ",0]");
        top.push_back(entry.size() > 2 ? entry.substr(1, entry.size() - 2) : entry);
    }
    std::sort(top.begin(), top.end());
    std::sort(initials.begin(), initials.end());
    EXPECT_EQ(top, initials) << again;
    EXPECT_EQ(LostRunWatched(again, 5, "global.coins"), std::to_string(coins)) << again;
}

}  // namespace game_runs
