// The text helpers through the game's own scripts: line ends into breaks, and wrapping.

#include <gtest/gtest.h>

#include "generated/game_variables.h"
#include "tests/game_code/game_fixture.h"

namespace {
namespace text_helpers_test {
using namespace game_test;

namespace {

class TextHelpers : public GameTest {};

TEST_F(TextHelpers, WindowsLineEndsBecomeBreaksAndNothingElse) {
    // Only the exact order \r\n is replaced: the reversed pair stays as it is, and two pairs in a
    // row give two breaks, not one.
    for (const auto& [text, fixed] :
         {std::pair{"a\r\nb", "a#b"}, std::pair{"a\n\rb", "a\n\rb"}, std::pair{"plain", "plain"},
          std::pair{"", ""}, std::pair{"\r\n\r\n", "##"}})
        EXPECT_EQ(Text(RunScript(pvl_Script_string_spacefix, {text})), fixed) << fixed;
}

TEST_F(TextHelpers, WrappingBreaksBeforeTheNearestSpaceWithinTheLookBack) {
    struct Case {
        const char* text;
        double limit, look_back;
        const char* wrapped;
    };
    // One character over the limit is tolerated at the end: with limit 3, "stuv" stays whole. A
    // break goes in before a space and keeps it, and a # already in the text restarts the count.
    // Look-back 99 leaves "cdefghijkl" uncut, while 3 splits it after g.
    const Case cases[] = {
        {"123456", 5, 99, "123456"},
        {"1234567", 5, 99, "12345#67"},
        {"mnopqrstuv", 3, 99, "mno#pqr#stuv"},
        {"aaa bbbbb ccc", 5, 10, "aaa# bbbbb# ccc"},
        {"aa#bbbbbbb", 3, 99, "aa#bbb#bbbb"},
        {"ab cdefghijkl", 4, 99, "ab## cdefghijkl"},
        {"ab cdefghijkl", 4, 3, "ab# cdefg#hijkl"},
        {"", 5, 99, ""},
    };
    // The message needs all three inputs, since two cases differ only in look-back.
    for (const Case& c : cases)
        EXPECT_EQ(Text(RunScript(pvl_Script_scr_linebreak, {c.text, c.limit, c.look_back})), c.wrapped)
            << c.text << " " << c.limit << " " << c.look_back;
}

}  // namespace

}  // namespace text_helpers_test
}  // namespace
