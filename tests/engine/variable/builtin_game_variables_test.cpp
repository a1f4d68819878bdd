/*
 * Writes and reads the game-wide built-in variables by name and checks how each converts what it
 * is given, from rounding and flags to text and clamping. A second fixture loads a room with two
 * instances and counts the events that lives and health fire. Much of the state behind these
 * variables is global, so several tests put back what they changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/base/hot_counters.h"
#include "engine/code/builtin_call.h"
#include "engine/code/consoles.h"
#include "engine/code/current_event.h"
#include "engine/event/game_values.h"
#include "engine/font/font_table.h"
#include "engine/function/function_action.h"
#include "engine/io/keyboard_mouse.h"
#include "tests/engine/run/room_flow_fixture.h"
#include "tests/engine/variable/builtin_variables_fixture.h"

namespace {

using GameVariables = BuiltinVariablesTest;

TEST_F(GameVariables, IntegerAndFlagValuesReadBackConverted) {
    const struct {
        const char* name;
        ScriptValue written;
        double read;
    } kRows[] = {
        {"score", 2.5, 2},          {"score", "1500", 1500},
        {"cursor_sprite", 3.5, 4},  {"show_score", 0.5, 0},
        {"show_lives", 0.6, 1},     {"show_health", -2, 0},
        {"mouse_button", 2, 2},     {"mouse_lastbutton", 1, 1},
        {"keyboard_key", 37.4, 37}, {"keyboard_lastkey", 38, 38},
        {"health", 0.25, 0.25},     {"transition_steps", 9, 0},
    };
    // Integers round with halves going to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, and
    // numeric text is converted first. Flags are set only above 0.5, so 0.5 and -2 both read 0.
    // Health keeps its fraction, and transition_steps accepts 9 but still reads 0.
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(set(nullptr, row.name, row.written));
        EXPECT_EQ(real(nullptr, row.name), row.read);
    }
    // The key and button writes went to the shared input state; zeroing it keeps them from
    // reaching later tests.
    IO_SetCurrentKey(0);
    IO_SetLastKey(0);
    IO_SetMouseCurrentButton(0, 0);
    IO_SetMouseLastButton(0, 0);
}

TEST_F(GameVariables, ShowScoreAlsoMarksTheCaptionAsSet) {
    EXPECT_FALSE(game_values().caption_set);
    // Even a write of false marks the caption as set.
    EXPECT_TRUE(set(nullptr, "show_score", 0.0));
    EXPECT_TRUE(game_values().caption_set);
}

TEST_F(GameVariables, TransitionKindIsAlwaysResetToZero) {
    EXPECT_TRUE(set(nullptr, "transition_kind", 5.0));
    EXPECT_EQ(real(nullptr, "transition_kind"), 0);
}

TEST_F(GameVariables, CaptionsShareAStringOrHaveNoText) {
    EXPECT_EQ(text(nullptr, "caption_health"), "Health: ");
    EXPECT_EQ(text(nullptr, "caption_score"), "");
    ScriptValue caption("Score: ");
    EXPECT_TRUE(set(nullptr, "caption_score", caption));
    // The pointers are equal because the caption shares the value's string instead of copying it.
    EXPECT_EQ(game_values().caption_score, caption.text);
    EXPECT_EQ(text(nullptr, "caption_score"), "Score: ");
    EXPECT_TRUE(set(nullptr, "caption_score", 5.0));
    // A number is no caption: it drops the string and leaves null, which reads back as empty text.
    EXPECT_EQ(game_values().caption_score, nullptr);
    EXPECT_EQ(text(nullptr, "caption_score"), "");
}

TEST_F(GameVariables, ErrorLastAndErrorOccurred) {
    EXPECT_EQ(text(nullptr, "error_last"), "");
    EXPECT_TRUE(set(nullptr, "error_last", "broken"));
    EXPECT_EQ(text(nullptr, "error_last"), "broken");
    // Anything that is not text empties the message.
    EXPECT_TRUE(set(nullptr, "error_last", 1.0));
    EXPECT_EQ(text(nullptr, "error_last"), "");
    // The limit is inclusive here: 0.5 reads 1, whereas show_score turns the same 0.5 into 0.
    EXPECT_TRUE(set(nullptr, "error_occurred", 0.5));
    EXPECT_EQ(real(nullptr, "error_occurred"), 1);
    EXPECT_TRUE(set(nullptr, "error_occurred", 0.49));
    EXPECT_EQ(real(nullptr, "error_occurred"), 0);
}

TEST_F(GameVariables, KeyboardTexts) {
    EXPECT_TRUE(set(nullptr, "keyboard_lastchar", "AB"));
    // Only the first character of the text is kept.
    EXPECT_EQ(text(nullptr, "keyboard_lastchar"), "A");
    EXPECT_TRUE(set(nullptr, "keyboard_lastchar", ""));  // nothing changes
    EXPECT_EQ(text(nullptr, "keyboard_lastchar"), "A");
    // The two-byte UTF-8 character must survive the round trip whole.
    EXPECT_TRUE(set(nullptr, "keyboard_string", "h\xC3\xA9llo"));
    EXPECT_EQ(text(nullptr, "keyboard_string"), "h\xC3\xA9llo");
    EXPECT_TRUE(set(nullptr, "keyboard_string", 3.0));
    EXPECT_EQ(text(nullptr, "keyboard_string"), "");
    IO_SetLastChar(0);
}

TEST_F(GameVariables, FontPageSizeIsAnInt64) {
    const int saved = font_texture_page_size();
    EXPECT_TRUE(set(nullptr, "font_texture_page_size", 2048.0));
    const ScriptValue v = get(nullptr, "font_texture_page_size");
    // The kind is checked first because an int64 value is read from i64, not from real.
    EXPECT_EQ(v.kind_of(), VALUE_INT64);
    EXPECT_EQ(v.i64, 2048);
    font_set_texture_page_size(saved);
}

// A side no texture page can have is held to the nearest one, and said so on the debug console.
TEST_F(GameVariables, FontPageSizeIsHeldToATexturePageSide) {
    const int saved = font_texture_page_size();
    const struct {
        double written;
        int64_t held;
        const char* message;
    } kRows[] = {
        {1.0, 1, ""},
        {8192.0, 8192, ""},
        {300.0, 300, ""},
        {0.0, 1, "font_texture_page_size: 0 is not a texture page's side (1 to 8192); 1 is used\n"},
        {-5.0, 1, "font_texture_page_size: -5 is not a texture page's side (1 to 8192); 1 is used\n"},
        {8193.0, 8192,
         "font_texture_page_size: 8193 is not a texture page's side (1 to 8192); 8192 is used\n"},
        {1e12, 8192,
         "font_texture_page_size: 1000000000000 is not a texture page's side (1 to 8192); 8192 is used\n"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.written);
        std::string console;
        // The capture writes into a string local to the loop body, so it has to be switched off
        // before that string goes out of scope. Both ends of the range, 1 and 8192, pass without a
        // message, as does 300, which is no power of two. The value 1e12 does not fit 32 bits, so
        // the limit has to apply before any narrowing; the message still prints it in full.
        DebugConsole.CaptureInto(&console);
        EXPECT_TRUE(set(nullptr, "font_texture_page_size", row.written));
        DebugConsole.CaptureInto(nullptr);
        EXPECT_EQ(get(nullptr, "font_texture_page_size").i64, row.held);
        EXPECT_EQ(console, row.message);
    }
    font_set_texture_page_size(saved);
}

TEST_F(GameVariables, ClockEventAndActionFacts) {
    const std::time_t now = std::time(nullptr);
    struct tm fields {};
    localtime_r(&now, &fields);
    // tm_year counts from 1900, whereas current_year is the full year. In the same way
    // current_month runs from 1 to 12, not from 0 like tm_mon.
    EXPECT_EQ(real(nullptr, "current_year"), fields.tm_year + 1900);
    const double month = real(nullptr, "current_month");
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(real(nullptr, "current_time"), 0);
    ScopedEvent::set(7, 10, 3);
    EXPECT_EQ(real(nullptr, "event_type"), 7);
    EXPECT_EQ(real(nullptr, "event_number"), 10);
    EXPECT_EQ(real(nullptr, "event_object"), 3);
    EXPECT_EQ(real(nullptr, "secure_mode"), 0);
    action_set_relative_direct(true);
    EXPECT_EQ(real(nullptr, "argument_relative"), 1);
    // The flag outlives the test, so it is switched off again.
    action_set_relative_direct(false);
    EXPECT_EQ(text(nullptr, "game_guid"), "");
}

// Lives and health fire their events on every instance when they fall to 0 or below.
class LivesAndHealth : public RoomFlowTest {
protected:
    void SetUp() override {
        RoomFlowTest::SetUp();
        builtin_variables_init();
        Startup_ResetGameGlobals();
        object("obj_watch");
        // Object 0 handles events 7.6 (lives) and 7.9 (health). Two instances of it are placed, so
        // one firing adds two lines to the log.
        on(0, 7, 6);
        on(0, 7, 9);
        room("rm_a");
        place(0, 0);
        place(0, 0);
        Load();
    }
    void TearDown() override {
        // Releases in the reverse order of SetUp, with the room fixture last.
        Startup_ResetGameGlobals();
        builtin_variables_free();
        RoomFlowTest::TearDown();
    }
    static void write(const char* name, double value) {
        // Goes to variable_set with no instance, as these variables belong to the game. A failed
        // ASSERT leaves only this helper, not the calling test.
        ScriptValue v(value);
        ASSERT_TRUE(variable_set(nullptr, builtin_variable_find(name), ARRAY_INDEX_NONE, &v));
    }
    size_t fired(const char* event) const {
        size_t n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The "@" in the prefix ends the event number.
        for (const std::string& line : event_log()) n += line.rfind(event, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(LivesAndHealth, LivesFallingToZeroFiresNoMoreLivesOnce) {
    write("lives", 1);
    EXPECT_EQ(fired("7.6@"), 0u);
    write("lives", 0);
    EXPECT_EQ(fired("7.6@"), 2u);  // once on each instance
    // Only a fall from above 0 fires. From 0 to -1 and from -1 up to 3 nothing happens; the 3 arms
    // the event again for the next fall.
    write("lives", -1);
    write("lives", 3);
    EXPECT_EQ(fired("7.6@"), 2u);
    write("lives", 0.4);  // rounds to 0
    EXPECT_EQ(fired("7.6@"), 4u);
}

TEST_F(LivesAndHealth, HealthFallingToZeroFiresNoMoreHealth) {
    // Health is not rounded, so 0.5 is still above 0.
    write("health", 0.5);
    EXPECT_EQ(fired("7.9@"), 0u);
    write("health", 0);
    EXPECT_EQ(fired("7.9@"), 2u);
    write("health", -1);
    EXPECT_EQ(fired("7.9@"), 2u);
}

}  // namespace
