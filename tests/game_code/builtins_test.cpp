// The game's built-in wrappers and variable accessors in the real game: an error raised in one
// names the line of the game code that called it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/hot_counters.h"
#include "engine/code/error_channel.h"
#include "game/common/game_code.h"
#include "tests/game_code/game_fixture.h"

namespace {

struct Reported {
    std::string text;
    int line;
};
std::vector<Reported>& reported() {
    static std::vector<Reported> list;
    return list;
}

int g_first_line = 0;

// Each statement fails in its own way; the report must carry the statement's line.
void Failing(CInstance* self_, CInstance* other_) {
    code::Frame frame("builtins_test", self_, other_, g_first_line = __LINE__);
    code::Inst self(frame.self);
    point_direction("north", 0, 0, 0);  // first line + 2
    sprite_width(self) = 5;             // first line + 3
    point_distance(0, 0, "far", 0);     // first line + 4
}

// The game's own built-in variables, each read on a line of its own; the running record's line
// (counted from the routine's first line) is taken after each.
std::vector<int>& lines_after_reads() {
    static std::vector<int> list;
    return list;
}
int record_line() {
    return call_record_line(*g_hot.code.call_stack());
}
void ReadingGameVariables(CInstance* self_, CInstance* other_) {
    code::Frame frame("builtins_test", self_, other_, g_first_line = __LINE__);
    ScriptValue read = room();  // first line + 1
    lines_after_reads().push_back(record_line());
    read = lives();  // first line + 3
    lines_after_reads().push_back(record_line());
    read = view_xview(0);  // first line + 5
    lines_after_reads().push_back(record_line());
    read = view_yview(0);  // first line + 7
    lines_after_reads().push_back(record_line());
    read = application_surface();  // first line + 9
    lines_after_reads().push_back(record_line());
    read = program_directory();  // first line + 11
    lines_after_reads().push_back(record_line());
}

class Builtins : public game_test::GameTest {};

TEST_F(Builtins, AnErrorInAWrapperOrAnAccessorNamesTheCallersLine) {
    const int coin = game_test::CreateAt("obj_coin", 0, 0);
    reported().clear();
    const ErrorReportHandler previous = error_set_report_handler([](const char* text, bool) {
        reported().push_back(
            {text, g_hot.code.call_stack() != nullptr ? call_record_line(*g_hot.code.call_stack()) : -1});
    });
    game_test::RunEvent(coin, Failing);
    error_set_report_handler(previous);
    game_test::DestroyAll("obj_coin");
    ASSERT_EQ(reported().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reported()[i].line, int(i) + 2) << reported()[i].text;
}

TEST_F(Builtins, AGameVariableAccessorRecordsTheCallersLine) {
    const int coin = game_test::CreateAt("obj_coin", 0, 0);
    lines_after_reads().clear();
    game_test::RunEvent(coin, ReadingGameVariables);
    game_test::DestroyAll("obj_coin");
    ASSERT_EQ(lines_after_reads().size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(lines_after_reads()[i], 1 + 2 * int(i)) << i;
}

}  // namespace
