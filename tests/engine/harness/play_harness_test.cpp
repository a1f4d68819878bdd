// The play harness on the real program with the fixture game embedded: a player that makes a
// marker on each left-arrow press, walks right while the right arrow is held, fires a shot (which
// flies up 100 pixels a step and destroys itself above the room) on space, makes a marker at 0,0
// on pad button face 1, reads the left stick into global.stick, and goes to the next room on enter,
// whose creation code sets global.presses to 10.
// The two rooms' placed players have the ids 100000 and 100001; new instances count on from there.

#include "engine/harness/play_harness.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness/run_game.h"

namespace {

harness::RunResult RunFixture(const std::string& script, long long steps) {
    harness::RunOptions options;
    options.program = HARNESS_GAME_PATH;
    options.script = script;
    options.steps = steps;
    return harness::Run(options);
}

bool HasLine(const std::string& trace, const std::string& line) {
    return ("\n" + trace).find("\n" + line + "\n") != std::string::npos;
}

size_t CountOf(const std::string& trace, const std::string& text) {
    size_t count = 0;
    for (size_t p = trace.find(text); p != std::string::npos; p = trace.find(text, p + 1)) ++count;
    return count;
}

const char kScript[] =
    "# one session of the fixture game\n"
    "29 watch global.presses\n"
    "30 press vk_left\n"
    "30 watch global.presses\n"
    "31 release vk_left\n"
    "40 press 37\n"
    "41 release 37\n"
    "41 watch global.presses\n"
    "50 press vk_right\n"
    "60 release vk_right\n"
    "60 watch obj_player.x\n"
    "61 watch 100000.x\n"
    "62 set obj_player.given 3\n"
    "62 watch obj_player.given\n"
    "63 set 100000.given 4.5\n"
    "63 watch obj_player.given\n"
    "64 set obj_nothing.given 5\n"
    "70 press vk_space\n"
    "71 release vk_space\n"
    "80 pad 0 button gp_face1 down\n"
    "82 pad 0 button gp_face1 up\n"
    "84 pad 0 axis gp_axislh -0.75\n"
    "84 watch global.stick\n"
    "90 type hi \"you\"\n"
    "90 watch global.keyboard_string\n"
    "95 watch obj_nothing.x\n"
    "96 watch global.given\n"
    "96 set global.given 7.25\n"
    "96 watch global.given\n"
    "97 watch global.given\n"
    "100 press vk_enter\n"
    "101 watch obj_player.y\n"
    "101 watch global.presses\n";

class PlayHarnessRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run_ = new harness::RunResult(RunFixture(kScript, 120)); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(run_->exitCode, 0) << run_->output << run_->trace; }
    const std::string& trace() const { return run_->trace; }

    static harness::RunResult* run_;
};
harness::RunResult* PlayHarnessRun::run_ = nullptr;

TEST_F(PlayHarnessRun, KeyPressesReachKeyboardCheckPressedOnTheirStep) {
    EXPECT_TRUE(HasLine(trace(), "create 30 obj_marker 100002 120 280")) << trace();
    EXPECT_TRUE(HasLine(trace(), "create 40 obj_marker 100003 120 280")) << trace();
    // Only the two presses make markers from the keyboard; the pad makes the one at 0,0.
    EXPECT_EQ(CountOf(trace(), " obj_marker "), 3u) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 29 global.presses 0")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 30 global.presses 1")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 41 global.presses 2")) << trace();
}

TEST_F(PlayHarnessRun, AHeldKeyIsDownOnEveryStepUntilItsRelease) {
    // Held through steps 50 to 59: ten steps of 2 pixels.
    EXPECT_TRUE(HasLine(trace(), "watch 60 obj_player.x 140")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 61 100000.x 140")) << trace();
}

TEST_F(PlayHarnessRun, CreationsAndDestructionsAreTracedWithTheirPlace) {
    EXPECT_TRUE(HasLine(trace(), "create 0 obj_player 100000 120 280")) << trace();
    EXPECT_TRUE(HasLine(trace(), "create 70 obj_shot 100004 140 280")) << trace();
    // It moves from the next step on: 180, 80, then -20 destroys it.
    EXPECT_TRUE(HasLine(trace(), "destroy 73 obj_shot 100004 140 -20")) << trace();
}

TEST_F(PlayHarnessRun, PadButtonsAndSticksReachTheGamepadBuiltIns) {
    EXPECT_TRUE(HasLine(trace(), "create 80 obj_marker 100005 0 0")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 84 global.stick -0.75")) << trace();
}

TEST_F(PlayHarnessRun, WatchesPrintTextsQuotedAndMissingValuesAsUndefined) {
    EXPECT_TRUE(HasLine(trace(), "watch 90 global.keyboard_string \"hi \\\"you\\\"\"")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 95 obj_nothing.x undefined")) << trace();
}

TEST_F(PlayHarnessRun, ASetGlobalHoldsFromItsLineOn) {
    EXPECT_TRUE(HasLine(trace(), "watch 96 global.given undefined")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 96 global.given 7.25")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 97 global.given 7.25")) << trace();
}

TEST_F(PlayHarnessRun, ASetReachesEveryInstanceOfAnObjectOrOneById) {
    EXPECT_TRUE(HasLine(trace(), "watch 62 obj_player.given 3")) << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 63 obj_player.given 4.5")) << trace();
}

TEST_F(PlayHarnessRun, RoomChangesAreTracedBeforeTheNewRoomsInstances) {
    EXPECT_EQ(trace().rfind("room 0 rm_first\ncreate 0 obj_player 100000 120 280\n", 0), 0u) << trace();
    EXPECT_NE(trace().find("room 100 rm_second\ncreate 100 obj_player 100001 60 100\n"), std::string::npos)
        << trace();
    EXPECT_TRUE(HasLine(trace(), "watch 101 obj_player.y 100")) << trace();
}

TEST_F(PlayHarnessRun, ARoomsCreationCodeDoesNotEndAHeadlessRunWithAStepLimit) {
    EXPECT_TRUE(HasLine(trace(), "watch 101 global.presses 10")) << trace();
    EXPECT_EQ(trace().substr(trace().size() - 8), "end 120\n") << trace();
}

TEST_F(PlayHarnessRun, TheStepLimitEndsTheGameAfterItsLastStep) {
    EXPECT_EQ(trace().substr(trace().size() - 8), "end 120\n") << trace();
}

TEST_F(PlayHarnessRun, ReplayingTheScriptGivesTheSameBytes) {
    const harness::RunResult again = RunFixture(kScript, 120);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.trace, trace());
}

TEST(PlayHarness, TheScriptsEndCommandEndsTheGameBeforeTheLimit) {
    const harness::RunResult run = RunFixture("5 press vk_space\n12 end\n", 50);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.trace.substr(run.trace.size() - 7), "end 12\n") << run.trace;
    EXPECT_TRUE(HasLine(run.trace, "destroy 8 obj_shot 100002 120 -20")) << run.trace;
}

TEST(PlayHarness, AScriptThatEndsAtAStepRunsHeadlessToThatStepWithoutALimit) {
    const harness::RunResult run = RunFixture("5 press vk_space\n12 end\n", 0);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.trace.substr(run.trace.size() - 7), "end 12\n") << run.trace;
}

// Enter in the last room asks for the room after it: a fatal error, which ends the run on its step
// with the message in the trace and the report on the program's output, headless or drawn.
TEST(PlayHarness, AFatalErrorIsTracedAndItsReportPrinted) {
    for (const bool drawn : {false, true}) {
        harness::RunOptions options;
        options.program = HARNESS_GAME_PATH;
        options.script = "10 press vk_enter\n11 release vk_enter\n20 press vk_enter\n21 release vk_enter\n";
        options.steps = 40;
        options.drawn = drawn;
        const harness::RunResult run = harness::Run(options);
        SCOPED_TRACE(drawn ? "drawn" : "headless");
        const std::string ending = "error 20 Moving to next room after the last room.\nend 20\n";
        ASSERT_GE(run.trace.size(), ending.size()) << run.trace;
        EXPECT_EQ(run.trace.substr(run.trace.size() - ending.size()), ending) << run.trace;
        for (const char* text :
             {"ERROR!!! :: ####", "FATAL ERROR in\n", "\nMoving to next room after the last room.\n",
              "called from - pvl_Object_obj_player_Step_0 (line "})
            EXPECT_NE(run.output.find(text), std::string::npos) << text << " in " << run.output;
    }
}

TEST(PlayHarness, ABadScriptLineIsRefusedBeforeTheGameRuns) {
    const harness::RunResult run = RunFixture("10 press vk_left\n20 press vk_nowhere\n", 50);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(run.scriptPath + ":2: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("20 press vk_nowhere"), std::string::npos) << run.output;
    EXPECT_EQ(run.trace, "");
}

TEST(PlayHarness, AStepCountOrScriptFileThatCannotBeUsedIsRefused) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"-steps", "0"}, "-steps needs a step count from 1"},
        {{"-steps", "ten"}, "-steps needs a step count from 1"},
        {{"-fps", "0"}, "-fps needs a rate from 1"},
        {{"-fps", "20.5"}, "-fps needs a rate from 1"},
        {{"-play", "/nonexistent/input.play"}, "/nonexistent/input.play: the play script cannot be read"},
    };
    for (const Case& c : cases) {
        harness::RunOptions options;
        options.program = HARNESS_GAME_PATH;
        options.script = "10 end\n";
        options.extraArguments = c.arguments;
        const harness::RunResult run = harness::Run(options);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.trace, "");
    }
}

TEST(PlayHarness, RunGameRunsTheGameItselfAndHandsBackItsTrace) {
    const std::string trace = harness::RunGame("2 press vk_left\n3 release vk_left\n", 5);
    // However far the game's content goes: a trace that closes with its end within the limit.
    const size_t last = trace.rfind("end ");
    ASSERT_NE(last, std::string::npos) << trace;
    ASSERT_TRUE(last == 0 || trace[last - 1] == '\n') << trace;
    const std::string step = trace.substr(last + 4, trace.size() - last - 5);
    EXPECT_GE(std::stoll(step), 1) << trace;
    EXPECT_LE(std::stoll(step), 5) << trace;
    EXPECT_EQ(trace.back(), '\n');
}

TEST(PlayHarness, ValuesArePrintedInTheirShortestExactForm) {
    struct Case {
        double real;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"}, {140, "140"}, {-20, "-20"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}};
    for (const Case& c : cases) EXPECT_EQ(PlayHarness_FormatValue(ScriptValue(c.real)), c.text);
    ScriptValue text("a\"b\\c\nd");
    EXPECT_EQ(PlayHarness_FormatValue(text), "\"a\\\"b\\\\c\\nd\"");
    EXPECT_EQ(PlayHarness_FormatValue(ScriptValue()), "undefined");
}

}  // namespace

// Every 60 steps the trace holds a digest of the play state; a change that reaches any variable of
// any instance, or the run's values, parts two traces at the first digest after it, and the
// comparison names that step and the first instance (or value) that differs.
TEST(PlayHarness, TheDigestOfThePlayStatePartsTwoRunsAtTheFirstDifferingInstance) {
    const std::string base = "30 press vk_left\n31 release vk_left\n";
    const harness::RunResult first = RunFixture(base, 130);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::vector<std::string> digests;
    std::istringstream lines(first.trace);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("digest ", 0) == 0) digests.push_back(line);
    ASSERT_EQ(digests.size(), 2u) << first.trace;
    // The player and the marker of the press, by id, each with its hash; none of the run's values is
    // set. Kept, the ids are left out.
    const std::regex line(
        "digest 60 [0-9a-f]{16} undefined undefined undefined undefined 2 "
        "100000:[0-9a-f]{2} 100002:[0-9a-f]{2}");
    EXPECT_TRUE(std::regex_match(digests[0], line)) << digests[0];
    EXPECT_EQ(harness::KeptDigest(digests[0]), digests[0].substr(0, digests[0].find(" 100000:")) + " " +
                                                   digests[0].substr(digests[0].find(':') + 1, 2) +
                                                   digests[0].substr(digests[0].rfind(':') + 1, 2));
    EXPECT_EQ(digests[1].rfind("digest 120 ", 0), 0u) << digests[1];

    const auto kept = [](const std::string& trace) {
        std::string out;
        std::istringstream in(trace);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("digest ", 0) == 0) out += harness::KeptDigest(line) + "\n";
        return out;
    };
    struct Case {
        const char* change;
        const char* named;  // "": the runs agree
    };
    const Case cases[] = {
        {"", ""},
        {"70 watch obj_player.x\n", ""},
        {"61 set 100000.given 1\n",
         "at step 120 (line 2), first in instance 100000 (obj_player), 1 by id of 2"},
        {"90 set obj_marker.given 2\n",
         "at step 120 (line 2), first in instance 100002 (obj_marker), 2 by id of 2"},
        {"12 set 100000.given 1\n", "at step 60 (line 1), first in instance 100000 (obj_player)"},
        {"90 set global.rank 3\n", "at step 120 (line 2), first in rank undefined against 3"},
    };
    for (const Case& c : cases) {
        const harness::RunResult run = RunFixture(base + c.change, 130);
        const std::string difference =
            harness::FirstDifferingState(kept(first.trace), kept(run.trace), first.trace);
        if (c.named[0] == '\0') {
            EXPECT_EQ(difference, "") << c.change;
        } else {
            EXPECT_NE(difference.find(c.named), std::string::npos) << c.change << difference;
        }
    }
}
