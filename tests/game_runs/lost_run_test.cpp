// A lost run played through the real program, headless: the last life goes in stage 1, the
// continue screen is refused, the game over takes the initials and writes the score file, and the
// next start of the program reads the entry back.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/engine/harness/run_game.h"
#include "tests/game_runs/run_start.h"

namespace {

// One life left, 850,000 points carried in and ten coins (a continue costs more than the run has): the
// stage's first hit ends the run.
std::string LostRunScript() {
    std::string script = game_runs::RunStartScript({.ship = 4, .lives = 1, .score = 850000, .coins = 10});
    script += "20 press z\n650 release z\n";
    // The continue screen (open from step 693): down to "no", SHOT. Then the initials: down makes
    // the first letter B, and SHOT three times takes B, A, A.
    for (const auto& [step, key] :
         {std::pair{720, "vk_down"}, {730, "z"}, {780, "vk_down"}, {800, "z"}, {830, "z"}, {860, "z"}})
        script += std::to_string(step) + " press " + key + "\n" + std::to_string(step + 3) + " release " +
                  key + "\n";
    return script +
           "725 watch global.coinrun\n"
           "900 watch obj_ctrl_gameover.mode\n"
           "900 watch global.coinrun\n"
           "900 watch global.hiscore[2,0]\n"
           "900 watch global.hiscore[2,3]\n";
}

// The value a watch line of the step gives, or "(none)".
std::string Watched(const std::string& trace, int step, const std::string& what) {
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
    lost.steps = 950;
    lost.ownProgramFolder = true;
    const harness::RunResult run = harness::Run(lost);
    const std::string& trace = run.trace;
    const size_t opened = trace.find(" obj_ctrl_continue ");
    ASSERT_NE(opened, std::string::npos) << trace;
    ASSERT_NE(trace.find(" obj_ctrl_gameover ", opened), std::string::npos) << trace;
    EXPECT_EQ(Watched(trace, 900, "obj_ctrl_gameover.mode"), "4") << trace;
    EXPECT_EQ(Watched(trace, 900, "global.coinrun"), Watched(trace, 725, "global.coinrun"))
        << "a refused continue costs nothing";
    EXPECT_EQ(Watched(trace, 900, "global.hiscore[2,0]"), "\"BAA\"") << trace;
    const std::string score = Watched(trace, 900, "global.hiscore[2,3]");
    EXPECT_GE(std::stod(score == "(none)" ? "0" : score), 850000) << trace;
    EXPECT_NE(trace.find("room 903 rm_menu"), std::string::npos) << trace;

    // The next start, with the save area the lost run left.
    harness::RunOptions next;
    next.saveFiles = run.savedFiles;
    next.script = "5 watch global.hiscore[2,0]\n5 watch global.hiscore[2,3]\n";
    next.steps = 5;
    next.ownProgramFolder = true;
    const std::string again = harness::Run(next).trace;
    EXPECT_EQ(Watched(again, 5, "global.hiscore[2,0]"), "\"BAA\"") << again;
    EXPECT_EQ(Watched(again, 5, "global.hiscore[2,3]"), score) << again;
}

}  // namespace
