#pragma once
// A lost run from boot, headless, as a copy of the game plays it: the last life goes in stage 1, the
// continue screen is refused and the game over takes the initials and saves. What its trace
// watched, the coins it earned, and the wait for a copy sent SIGSTOP to be stopped.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace lost_run {

// From boot with the first ship and no tutorial: the shot held from the ship's spawn, one bomb,
// then the ship stands still until its three lives are gone. The continue screen is refused, which
// costs nothing; the initials are taken into a hiscore table of small scores that the run's score
// enters at the top.
inline const game_runs::RunScript kStart = game_runs::StartRun({});
// The continue screen opens on this step of the stage (found from the run).
inline constexpr long long kContinueOpens = 1506;

// The initials' first letter is B, or one letter further for each extra step down.
inline std::string LostRunScript(int extraDowns = 0) {
    std::string script = kStart.script;
    const auto step = [](long long n) { return std::to_string(kStart.at(n)); };
    script += step(14) + " press z\n" + step(244) + " press x\n" + step(247) + " release x\n";
    script += step(kContinueOpens - 20) + " release z\n";
    // The continue screen: down to "no", SHOT. Then the initials: down makes the first letter B,
    // and SHOT three times takes B, A, A.
    std::vector<std::pair<int, const char*>> taps = {{27, "vk_down"}, {37, "z"}, {87, "vk_down"}};
    for (int down = 1; down <= extraDowns; ++down) taps.emplace_back(87 + 9 * down, "vk_down");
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
// continue question.
inline void AddCoinsEarned(const harness::RunResult& run, int* coins) {
    const std::string found = LostRunWatched(run.trace, 1, "global.coins"),
                      earned = LostRunWatched(run.trace, int(kStart.at(kContinueOpens + 1)), "global.coins");
    ASSERT_NE(found, "(none)") << run.trace;
    ASSERT_NE(earned, "(none)") << run.trace;
    EXPECT_GT(std::stoi(earned), std::stoi(found)) << "the lost run earns coins";
    *coins += std::stoi(earned) - std::stoi(found);
}

// True once the process is in the stopped state (it may be another's child: a traced program).
inline bool WaitStopped(pid_t pid) {
    for (int tries = 0; tries < 2000; ++tries) {
        std::istringstream stat(harness::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat"));
        std::string id, command, state;
        stat >> id >> command >> state;
        if (state == "T" || state == "t") return true;
        if (state.empty() || state == "Z") return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace lost_run
