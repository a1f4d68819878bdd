/*
 * Feeds short play scripts to PlayScript_Parse as text and checks the commands or the error that
 * come back, without running a game. The fixture first makes sure that the built-in constants are
 * registered, because the scripts name keys and pad controls by constant. One test follows a
 * script of good lines field by field, one covers a leading byte-order mark, and one runs a table
 * of bad lines through the parser and checks the error's place and wording.
 */
#include "engine/harness/play_script.h"

#include <gtest/gtest.h>

#include "engine/code/constants.h"

namespace {

class PlayScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The constants outlive a single test, so they are registered only when a lookup of
        // vk_left finds nothing.
        if (constant_find("vk_left") == nullptr) constants_register_builtin();
    }
};

TEST_F(PlayScriptTest, ReadsEveryCommandInStepOrder) {
    PlayScript script;
    std::string error;
    // The text is out of step order on purpose: the release at step 90 comes before three presses
    // at step 30. Its \r\n ending must not become part of the key name, and VK_LEFT must match
    // vk_left in spite of its case.
    ASSERT_TRUE(
        PlayScript_Parse("# a comment\n"
                         "\n"
                         "90 release vk_left\r\n"
                         "30 press VK_LEFT\n"
                         "30 press 90\n"
                         "30 press z\n"
                         "120 pad 1 button gp_face1 down\n"
                         "120 pad 0 button 3 up\n"
                         "121 pad 0 axis gp_axislv -0.5\n"
                         "200 type  a b\n"
                         "300 watch obj_player.x\n"
                         "400 room rm_stage1\n"
                         "500 set global.lives 2.5\n"
                         "600 end\n",
                         "t.play", &script, &error))
        << error;
    const auto& c = script.commands;
    ASSERT_EQ(c.size(), 12u);
    // Sorting by step moves the three presses ahead of the release, which lands at index 3;
    // commands of the same step keep their order in the text.
    EXPECT_EQ(c[0].step, 30);
    EXPECT_EQ(c[0].kind, PlayCommandKind::kPress);
    EXPECT_EQ(c[0].code, 37);
    EXPECT_EQ(c[1].code, 90);
    // A single letter stands for the key code of its capital, so z gives 90, the same code as the
    // number on the line before it.
    EXPECT_EQ(c[2].code, 'Z');
    EXPECT_EQ(c[3].step, 90);
    EXPECT_EQ(c[3].kind, PlayCommandKind::kRelease);
    EXPECT_EQ(c[4].kind, PlayCommandKind::kPadButton);
    EXPECT_EQ(c[4].pad, 1);
    // A named button is stored as its constant's value, while the plain number 3 below is kept as
    // it is; down becomes 1 and up becomes 0.
    EXPECT_EQ(c[4].code, 32769);
    EXPECT_EQ(c[4].value, 1.0f);
    EXPECT_EQ(c[5].code, 3);
    EXPECT_EQ(c[5].value, 0.0f);
    EXPECT_EQ(c[6].kind, PlayCommandKind::kPadAxis);
    EXPECT_EQ(c[6].code, 32786);
    EXPECT_EQ(c[6].value, -0.5f);
    EXPECT_EQ(c[7].kind, PlayCommandKind::kType);
    EXPECT_EQ(c[7].text, "a b");
    EXPECT_EQ(c[8].kind, PlayCommandKind::kWatch);
    EXPECT_EQ(c[8].text, "obj_player.x");
    EXPECT_EQ(c[9].kind, PlayCommandKind::kRoom);
    EXPECT_EQ(c[9].text, "rm_stage1");
    EXPECT_EQ(c[10].kind, PlayCommandKind::kSet);
    EXPECT_EQ(c[10].text, "global.lives");
    EXPECT_EQ(c[10].number, 2.5);
    EXPECT_EQ(c[11].step, 600);
    EXPECT_EQ(c[11].kind, PlayCommandKind::kEnd);
}

// A byte-order mark is taken at the start of the text only; anywhere else it is part of its line.
TEST_F(PlayScriptTest, SkipsAByteOrderMarkAtTheStartOnly) {
    PlayScript script;
    std::string error;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined, \xBF would swallow the 30.
    ASSERT_TRUE(
        PlayScript_Parse("\xEF\xBB\xBF"
                         "30 press vk_left\n40 end\n",
                         "t.play", &script, &error))
        << error;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].step, 30);
    EXPECT_EQ(script.commands[0].code, 37);
    EXPECT_FALSE(
        PlayScript_Parse("30 end\n\xEF\xBB\xBF"
                         "40 end\n",
                         "t.play", &script, &error));
    EXPECT_EQ(error.rfind("t.play:2: a line must start with a step number from 1", 0), 0u) << error;
}

TEST_F(PlayScriptTest, RefusesABadLineNamingIt) {
    struct Case {
        const char* line;
        const char* problem;
    };
    // Several lines sit just past a limit or use a real constant in the wrong place: 256 as a key,
    // gp_face1 as a key, gp_axislh as a button.
    const Case cases[] = {
        {"press vk_left", "step number"},
        {"0 press vk_left", "step number"},
        {"-4 end", "step number"},
        {"12x end", "step number"},
        {"30", "command must follow"},
        {"30 jump", "unknown command"},
        {"30 press", "expected a key"},
        {"30 press vk_nothing", "expected a key"},
        {"30 press 256", "expected a key"},
        {"30 press gp_face1", "expected a key"},
        {"30 press vk_left now", "unexpected"},
        {"30 pad 4 button gp_face1 down", "pad number"},
        {"30 pad 0 knob 1", "\"button\" or \"axis\""},
        {"30 pad 0 button gp_axislh down", "pad button"},
        {"30 pad 0 button gp_face1 pressed", "\"down\" or \"up\""},
        {"30 pad 0 axis 4 0.5", "pad axis"},
        {"30 pad 0 axis 0 1.5", "from -1 to 1"},
        {"30 pad 0 axis 0 left", "from -1 to 1"},
        {"30 type", "text to type"},
        {"30 watch", "expression"},
        {"30 watch score", "<variable>"},
        {"30 watch obj.x.y", "<variable>"},
        {"30 watch .x", "<variable>"},
        {"30 room", "room name"},
        {"30 room rm_menu now", "unexpected"},
        {"30 end now", "unexpected"},
        {"30 set", "id>.<variable>"},
        {"30 set .x 3", "id>.<variable>"},
        {"30 set global. 3", "id>.<variable>"},
        {"30 set global.a.b 3", "id>.<variable>"},
        {"30 set global.lives", "a number"},
        {"30 set global.lives three", "a number"},
        {"30 set global.lives 3 now", "unexpected"},
    };
    for (const Case& c : cases) {
        PlayScript script;
        std::string error;
        EXPECT_FALSE(PlayScript_Parse(std::string("10 press vk_left\n") + c.line + "\n11 end\n", "in.play",
                                      &script, &error))
            << c.line;
        EXPECT_EQ(error.rfind(std::string("in.play:2: "), 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        EXPECT_TRUE(script.commands.empty());
    }
}

}  // namespace
