// A lost run played through the real program from boot, headless: the last life goes in
// stage 1, the continue screen is refused, the game over takes the initials and writes the score
// file, and the next start of the program reads the entry back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

// From boot with the first ship and no tutorial: the shot held from the ship's spawn, one bomb,
// then the ship stands still until its three lives are gone. The continue screen is refused, which
// costs nothing; the initials are taken into a hiscore table of small scores that the run's score
// enters at the top.
const game_runs::RunScript kStart = game_runs::StartRun({});
// The continue screen opens on this step of the stage (found from the run).
constexpr long long kContinueOpens = 1506;

// The initials' first letter is B, or one letter further for each extra step down.
std::string LostRunScript(int extraDowns = 0) {
    std::string script = kStart.script;
    const auto step = [](long long n) { return std::to_string(kStart.at(n)); };
    script += step(14) + " press z\n" + step(244) + " press x\n" + step(247) + " release x\n";
    script += step(kContinueOpens - 20) + " release z\n";
    // The continue screen: down to "no", SHOT. Then the initials: down makes the first letter B,
    // and SHOT three times takes B, A, A.
    std::vector<std::pair<int, const char*>> taps = {{27, "vk_down"}, {37, "z"}, {87, "vk_down"}};
    for (int down = 1; down <= extraDowns; ++down) taps.emplace_back(87 + 6 * down, "vk_down");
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
std::string LostRunWatched(const std::string& trace, int step, const std::string& what) {
    const std::string head = "watch " + std::to_string(step) + " " + what + " ";
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(head, 0) == 0) return line.substr(head.size());
    return "(none)";
}

TEST(LostRun, TheRefusedContinueLeadsToTheInitialsAndTheNextStartReadsThemBack) {
    harness::RunOptions lost;
    lost.script = LostRunScript();
    lost.steps = kStart.at(kContinueOpens + 230);
    lost.ownProgramFolder = true;
    lost.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    const harness::RunResult run = harness::Run(lost);
    const std::string& trace = run.trace;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const size_t opened =
        trace.find("create " + std::to_string(kStart.at(kContinueOpens)) + " obj_ctrl_continue ");
    ASSERT_NE(opened, std::string::npos) << trace;
    ASSERT_NE(trace.find(" obj_ctrl_gameover ", opened), std::string::npos) << trace;
    const int seen = int(kStart.at(kContinueOpens + 207));
    EXPECT_EQ(LostRunWatched(trace, seen, "obj_ctrl_gameover.mode"), "4") << trace;
    EXPECT_EQ(LostRunWatched(trace, seen, "global.coinrun"),
              LostRunWatched(trace, int(kStart.at(kContinueOpens + 1)), "global.coinrun"))
        << "a refused continue costs nothing";
    EXPECT_EQ(LostRunWatched(trace, seen, "global.hiscore[1,0]"), "\"BAA\"") << trace;
    const std::string score = LostRunWatched(trace, seen, "global.hiscore[1,3]");
    EXPECT_EQ(score, LostRunWatched(trace, int(kStart.at(kContinueOpens + 1)), "global.myscore")) << trace;
    EXPECT_GT(std::stod(score == "(none)" ? "0" : score), 5000) << trace;
    EXPECT_NE(trace.find("room " + std::to_string(kStart.at(kContinueOpens + 210)) + " rm_menu"),
              std::string::npos)
        << trace;

    // The next start, with the save area the lost run left.
    harness::RunOptions next;
    next.saveFiles = run.savedFiles;
    next.script = "5 watch global.hiscore[1,0]\n5 watch global.hiscore[1,3]\n";
    next.steps = 5;
    next.ownProgramFolder = true;
    const std::string again = harness::Run(next).trace;
    EXPECT_EQ(LostRunWatched(again, 5, "global.hiscore[1,0]"), "\"BAA\"") << again;
    EXPECT_EQ(LostRunWatched(again, 5, "global.hiscore[1,3]"), score) << again;
}

// Two copies of the game lose their runs at once, sharing one save folder and one program folder:
// each one's entry and coins stay, whichever saves last. A copy that starts late may find the other's
// game over saved already, and its coins with it: each copy's coins count from what it found.
TEST(LostRun, TwoCopiesLosingTheirRunsAtOnceKeepBothEntriesAndBothCoins) {
    const std::string before = std::to_string(kStart.at(kContinueOpens + 1));
    harness::RunOptions first;
    first.script = "1 watch global.coins\n" + LostRunScript() + before + " watch global.coins\n";
    first.steps = kStart.at(kContinueOpens + 230);
    first.ownProgramFolder = true;
    first.saveFiles = {{game_runs::kHiscoreFile, game_runs::ModestHiscores()}};
    harness::RunOptions second = first;
    second.script = "1 watch global.coins\n" + LostRunScript(1) + before + " watch global.coins\n";
    const std::vector<harness::RunResult> runs = harness::RunTogether({first, second});
    ASSERT_EQ(runs.size(), 2u);
    int coins = 0;
    for (const harness::RunResult& run : runs) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string found = LostRunWatched(run.trace, 1, "global.coins"),
                          held =
                              LostRunWatched(run.trace, int(kStart.at(kContinueOpens + 1)), "global.coins");
        ASSERT_NE(found, "(none)") << run.trace;
        ASSERT_NE(held, "(none)") << run.trace;
        EXPECT_GT(std::stoi(held), std::stoi(found)) << "the lost run earns coins";
        coins += std::stoi(held) - std::stoi(found);
    }

    harness::RunOptions next;
    next.saveFiles = runs[0].savedFiles;
    next.programFiles = runs[0].programFiles;
    next.ownProgramFolder = true;
    next.steps = 5;
    next.script = "5 watch global.hiscore[1,0]\n5 watch global.hiscore[2,0]\n5 watch global.coins\n";
    const std::string again = harness::Run(next).trace;
    const std::string top = LostRunWatched(again, 5, "global.hiscore[1,0]"),
                      second_row = LostRunWatched(again, 5, "global.hiscore[2,0]");
    EXPECT_TRUE((top == "\"BAA\"" && second_row == "\"CAA\"") ||
                (top == "\"CAA\"" && second_row == "\"BAA\""))
        << again;
    EXPECT_EQ(LostRunWatched(again, 5, "global.coins"), std::to_string(coins)) << again;
}

}  // namespace
