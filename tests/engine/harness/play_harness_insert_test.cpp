// Commands added to the running script, as the replay writer adds them while it plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/harness/harness_state.h"
#include "engine/harness/play_harness.h"

namespace {

PlayCommand Watch(int64_t step, const char* expression) {
    PlayCommand command;
    command.step = step;
    command.kind = PlayCommandKind::kWatch;
    command.text = expression;
    return command;
}

TEST(PlayHarnessInsert, ACommandGoesAfterThoseOfItsStepAndAheadOfTheScriptsEnd) {
    std::string error;
    ASSERT_TRUE(PlayScript_Parse("10 watch global.a\n20 watch global.b\n20 watch global.c\n1000 end\n",
                                 "inserts", &g_harness.script, &error))
        << error;
    // Past the last step before the end, at a step of its own between two, after those of a step
    // already held, and at the end's own step: always ahead of the end.
    for (const PlayCommand& command :
         {Watch(500, "d"), Watch(15, "e"), Watch(20, "f"), Watch(10, "g"), Watch(1000, "h")})
        PlayHarness_InsertCommand(command);
    std::vector<std::string> order;
    for (const PlayCommand& command : g_harness.script.commands)
        order.push_back(std::to_string(command.step) + " " + command.text);
    EXPECT_EQ(order, (std::vector<std::string>{"10 global.a", "10 g", "15 e", "20 global.b", "20 global.c",
                                               "20 f", "500 d", "1000 h", "1000 "}));
    EXPECT_EQ(g_harness.script.commands.back().kind, PlayCommandKind::kEnd);
    g_harness.script = PlayScript{};
    // Into an empty script the command is simply the first.
    PlayHarness_InsertCommand(Watch(5, "x"));
    ASSERT_EQ(g_harness.script.commands.size(), 1u);
    EXPECT_EQ(g_harness.script.commands.front().text, "x");
    g_harness.script = PlayScript{};
}

}  // namespace
